// @E: width, separator code (. .. ` _.), digits before the point, [B].
#include <cstdlib>

#include "platform/text.h"
#include "playback/pictures/numbers.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

struct ScientificPicture {
  std::size_t width = 0;
  char decimal = '.';
  char grouping = ',';
  std::size_t leading = 0;  // digits before the point
  bool blankWhenZero = false;
};

std::optional<ScientificPicture> ParseScientific(std::string_view body) {
  ScientificPicture p;
  PictureReader r(body);
  const auto width = r.Number(kMaxPictureWidth);
  if (!width || *width == 0) return std::nullopt;
  p.width = *width;
  // "_." groups with blanks, a backquote swaps the roles of comma and point, ".." uses a point for
  // both, and a single '.' keeps the defaults.
  if (r.Take('_')) {
    if (!r.Take('.')) return std::nullopt;
    p.grouping = ' ';
  } else if (r.Take('`')) {
    p.decimal = ',';
    p.grouping = '.';
  } else if (r.Take('.')) {
    if (r.Take('.')) p.grouping = '.';
  } else {
    return std::nullopt;
  }
  // The number of leading digits must be written, but it may be 0.
  const auto leading = r.Number(kMaxPictureWidth);
  if (!leading || !r.EndsWithBlankFlag(p.blankWhenZero)) return std::nullopt;
  p.leading = *leading;
  return p;
}

std::string ExponentText(long exponent) {
  std::string digits = std::to_string(std::labs(exponent));
  // Pads to at least three digits, so -5 gives "E-005".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

}  // namespace

std::optional<std::string> FormatScientific(double value, std::string_view body) {
  const auto p = ParseScientific(body);
  if (!p) return std::nullopt;
  Decimal d = ToDecimal(value);
  if (p->blankWhenZero && IsZero(d)) return Blanks(p->width);
  // One separator for each full three digits after the first: 4 leading digits need one and 7 need
  // two. The test also keeps 0 from wrapping around in the unsigned subtraction.
  const std::size_t groups = p->leading > 3 ? (p->leading - 1) / 3 : 0;
  // Sign, exponent (E, sign, three digits), leading digits, their grouping and the point.
  const std::size_t fixed = 1 + 5 + p->leading + groups + 1;
  // The width must hold the fixed parts and at least one digit, before or after the point;
  // otherwise the field is filled with '#'.
  if (fixed > p->width || p->leading + (p->width - fixed) == 0)
    return std::string(p->width, '#');
  // The decimals get whatever width is left. For "12.1" the fixed parts take 8, leaving 4 decimals
  // and 5 significant digits, so 12345.678 prints as " 1.2346E+004".
  const std::size_t decimals = p->width - fixed;
  const std::size_t significant = p->leading + decimals;
  d = RoundToDigits(d, static_cast<int>(significant));
  // Decimal puts the point before its first digit, so moving it right by `leading` lowers the
  // exponent by as much. It is read after rounding, which can raise it: 99999.6 at five digits
  // becomes 0.1 x 10^6.
  const long exponent = IsZero(d) ? 0 : d.exponent - static_cast<long>(p->leading);
  std::string digits = d.digits;
  // Decimal drops trailing zeros; they are put back so that the indexing and substr below stay
  // within the text.
  digits.resize(significant, '0');
  std::string mantissa;
  for (std::size_t i = 0; i < p->leading; ++i) {
    if (i > 0 && (p->leading - i) % 3 == 0) mantissa.push_back(p->grouping);
    mantissa.push_back(digits[i]);
  }
  mantissa.push_back(p->decimal);
  mantissa += digits.substr(p->leading);
  return std::string(1, d.negative ? '-' : ' ') + mantissa + ExponentText(exponent);
}

std::optional<std::string> DeformatScientific(std::string_view text, std::string_view body) {
  const auto p = ParseScientific(body);
  if (!p) return std::nullopt;
  // The text is split at the E so that only the mantissa is read with the picture's separators.
  // Without an E the whole text is the mantissa.
  const std::size_t e = text.find_first_of("Ee");
  const std::string mantissa = DeformatPlain(text.substr(0, e), p->decimal, p->grouping);
  if (e == std::string_view::npos || mantissa.empty()) return mantissa;
  const std::string exponent(text::Trim(text.substr(e + 1)));
  // The mantissa now has a plain '.', so it can be joined to the exponent and read as one number:
  // " 1.2346E+004" gives "12346".
  return NumberToText(TextToNumber(mantissa + "e" + exponent));
}

}  // namespace kwimp::pictures
