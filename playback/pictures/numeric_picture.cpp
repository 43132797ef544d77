// @N: [currency] [sign] [fill] size [grouping] [places] [sign] [currency] [B]
#include "playback/pictures/numbers.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

enum class Sign { kNone, kLeadingMinus, kTrailingMinus, kParentheses };

// A picture once parsed, which ParseNumeric fills for both FormatNumeric and DeformatNumeric.
// `size` covers the sign, digits, grouping and point but not the currencies, which are added
// outside it.
struct NumericPicture {
  std::string currencyBefore, currencyAfter;
  Sign sign = Sign::kNone;
  char fill = '\0';      // '0', '_', '*' or none
  std::size_t size = 0;
  char grouping = '\0';  // none, ',', '.' or ' '
  char decimal = '.';    // '.', ',' or none for an implied point
  std::size_t places = 0;
  bool blankWhenZero = false;
};

// The grouping written after the size: '.' (unless it starts the places) or '_'.
char ReadGrouping(PictureReader& r) {
  // A point is grouping only when no digit follows it. In "9.2" the point is left for ReadPlaces,
  // while in "9..2" the first point is the grouping and the second starts the places.
  if (r.Peek() == '.' && !r.PeekDigit(1) && r.Take('.')) return '.';
  if (r.Take('_')) return ' ';
  return '\0';
}

// Without a marker the defaults stand, no places and '.' as the point, and the picture is still
// valid. A marker must be followed by a number.
bool ReadPlaces(PictureReader& r, NumericPicture& p) {
  if (r.Peek() == '.' || r.Peek() == '`' || r.Peek() == 'v' || r.Peek() == 'V') {
    const char marker = r.Peek();
    r.Take(marker);
    const auto places = r.Number(kMaxPictureWidth);
    if (!places) return false;
    p.places = *places;
    p.decimal = marker == '.' ? '.' : marker == '`' ? ',' : '\0';
  }
  return true;
}

std::optional<NumericPicture> ParseNumeric(std::string_view body) {
  NumericPicture p;
  PictureReader r(body);
  auto currency = r.Currency();
  if (!currency) return std::nullopt;
  p.currencyBefore = *currency;
  if (r.Take('-')) p.sign = Sign::kLeadingMinus;
  const bool open = r.Take('(');
  // A zero is the fill only when another digit follows, so "010" is fill '0' with size 10, while a
  // lone "0" is read as the size and rejected below.
  if (r.Peek() == '0' && r.PeekDigit(1)) {
    p.fill = '0';
  } else if (r.Peek() == '_' || r.Peek() == '*') {
    p.fill = r.Peek();
  }
  if (p.fill) r.Take(p.fill);
  const auto size = r.Number(kMaxPictureWidth);
  // A size of at least 1 also guarantees that Body never returns an empty text, which
  // FormatNumeric relies on when it looks at the first character.
  if (!size || *size == 0) return std::nullopt;
  p.size = *size;
  const char grouping = ReadGrouping(r);
  if (!ReadPlaces(r, p)) return std::nullopt;
  const bool close = r.Take(')');
  // Both parentheses or neither; they enclose the fill, size, grouping and places. Together with a
  // minus on either side they are rejected, because a picture holds one sign style.
  if (open != close) return std::nullopt;
  if (open) {
    if (p.sign != Sign::kNone) return std::nullopt;
    p.sign = Sign::kParentheses;
  }
  if (r.Take('-')) {
    if (p.sign != Sign::kNone) return std::nullopt;
    p.sign = Sign::kTrailingMinus;
  }
  currency = r.Currency();
  if (!currency || !r.EndsWithBlankFlag(p.blankWhenZero)) return std::nullopt;
  p.currencyAfter = *currency;
  // A grouping written in the picture wins over the fill, so even a zero-filled number is grouped
  // when asked.
  if (grouping) {
    p.grouping = grouping;
  } else if (p.fill != '0' && p.fill != '_' && p.decimal) {
    // Zero and blank fill switch the default grouping off, and so does an implied point (v),
    // whose digits run together.
    p.grouping = p.decimal == ',' ? '.' : ',';
  }
  return p;
}

std::string Grouped(const std::string& digits, char grouping) {
  if (!grouping) return digits;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the digits still to come, itself included, are a
    // multiple of three: "1234567" has six left at index 1 and three at index 4, giving
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(grouping);
    out.push_back(digits[i]);
  }
  return out;
}

// The number in exactly p.size characters, without the currency.
std::string Body(const NumericPicture& p, const Decimal& d) {
  // The value is already rounded here, so -0.001 with two places prints as zero without a sign.
  const bool negative = d.negative && !IsZero(d);
  std::string number = Grouped(IntegerDigits(d), p.grouping);
  if (p.places > 0) {
    if (p.decimal) number.push_back(p.decimal);
    number += FractionDigits(d, static_cast<int>(p.places));
  }
  std::string lead, trail;
  // Parentheses and the trailing minus keep their columns as blanks for positive numbers, so
  // positive and negative values line up. The default branch also serves pictures without a sign,
  // so their negative numbers still get a leading minus.
  switch (p.sign) {
    case Sign::kParentheses:
      lead = negative ? "(" : " ";
      trail = negative ? ")" : " ";
      break;
    case Sign::kTrailingMinus:
      trail = negative ? "-" : " ";
      break;
    default:
      lead = negative ? "-" : "";
  }
  const std::size_t used = lead.size() + number.size() + trail.size();
  if (used > p.size) return std::string(p.size, '#');
  const std::size_t pad = p.size - used;
  // Zeros and asterisks go between sign and digits: -5 in "05" is "-0005". Blank padding goes
  // before the sign instead.
  if (p.fill == '0' || p.fill == '*') return lead + std::string(pad, p.fill) + number + trail;
  return Blanks(pad) + lead + number + trail;
}

}  // namespace

std::optional<std::string> FormatNumeric(double value, std::string_view body) {
  const auto p = ParseNumeric(body);
  if (!p) return std::nullopt;
  // Rounding comes before the zero test, so 0.004 with two places and the B flag gives blanks.
  const Decimal d = RoundToPlaces(ToDecimal(value), static_cast<int>(p->places));
  if (p->blankWhenZero && IsZero(d))
    return Blanks(p->size + p->currencyBefore.size() + p->currencyAfter.size());
  std::string out = Body(*p, d);
  // Only an overflowing number starts with '#', since otherwise the first character is a blank, a
  // fill, a sign or a digit. The currencies are then left off.
  if (out.front() == '#') return out;
  // Without a fill the currency floats just left of the number and its sign.
  const bool floats = p->fill != '0' && p->fill != '*';
  // The body holds at least one digit, so a nonblank character is always found. For "$9.2" and
  // 1234.5 the body " 1,234.50" becomes " $1,234.50", one character wider than the size.
  out.insert(floats ? out.find_first_not_of(' ') : 0, p->currencyBefore);
  return out + p->currencyAfter;
}

std::optional<std::string> DeformatNumeric(std::string_view text, std::string_view body) {
  const auto p = ParseNumeric(body);
  if (!p) return std::nullopt;
  std::string rest(text);
  // The currencies go first, because a currency text may itself hold digits, points or a minus
  // that would be read as part of the number.
  for (const std::string& currency : {p->currencyBefore, p->currencyAfter}) {
    const std::size_t at = currency.empty() ? std::string::npos : rest.find(currency);
    if (at != std::string::npos) rest.erase(at, currency.size());
  }
  if (p->decimal) return DeformatPlain(rest, p->decimal, p->grouping);
  // An implied point: the last `places` digits are the decimals.
  std::string digits = DeformatPlain(rest, '\0', '\0');
  // The minus is set aside so that the zeros and the point are placed among the digits alone.
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (digits.empty() || p->places == 0) return (negative ? "-" : "") + digits;
  // Short runs are filled up to the number of places: with two places "5" becomes "05" and then
  // ".05", while "12345" becomes "123.45".
  if (digits.size() < p->places) digits.insert(0, p->places - digits.size(), '0');
  digits.insert(digits.size() - p->places, ".");
  return (negative ? "-" : "") + digits;
}

}  // namespace kwimp::pictures
