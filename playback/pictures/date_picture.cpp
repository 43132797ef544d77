// @D: [0] layout [separator] [< or > [range]] [B]
#include <array>
#include <vector>

#include "platform/text.h"
#include "playback/pictures/calendar.h"
#include "playback/pictures/local_clock.h"
#include "playback/pictures/locale_formats.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"

namespace kwimp::pictures {
namespace {

struct DatePicture {
  bool zeroFill = false;
  std::size_t layout = 0;  // 1..18
  char separator = '\0';   // none: the layout's own
  char direction = '\0';   // '<', '>' or none
  long range = -1;
  bool blankWhenZero = false;
};

// Fields: m month, d day (two digits, the first field of a layout blank-padded), y two-digit
// year, Y four-digit year, M month abbreviation, N month name, z day always two digits, D day
// without padding. '/' stands for the separator; other characters are themselves.
struct Layout {
  const char* fields;
  char separator;
};

constexpr std::array<Layout, 16> kLayouts = {{
    {"m/d/y", '/'}, {"m/d/Y", '/'}, {"M z,Y", '/'}, {"N D, Y", '/'},
    {"d/m/y", '/'}, {"d/m/Y", '/'}, {"d/M/y", ' '}, {"d/M/Y", ' '},
    {"y/m/d", '/'}, {"Y/m/d", '/'}, {"ymd", '/'},   {"Ymd", '/'},
    {"m/y", '/'},   {"m/Y", '/'},   {"y/m", '/'},   {"Y/m", '/'},
}};

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

std::optional<DatePicture> ParseDate(std::string_view body) {
  DatePicture p;
  PictureReader r(body);
  const auto start = ReadLayoutStart(r, 18);
  if (!start) return std::nullopt;
  p.zeroFill = start->zeroFill;
  p.layout = start->layout;
  p.separator = start->separator;
  if (r.Peek() == '<' || r.Peek() == '>') {
    p.direction = r.Peek();
    r.Take(p.direction);
  }
  if (p.direction && r.PeekDigit()) {
    const auto range = r.Number(99);
    if (!range) return std::nullopt;
    p.range = static_cast<long>(*range);
  }
  if (!r.EndsWithBlankFlag(p.blankWhenZero)) return std::nullopt;
  return p;
}

std::string Field(char field, const DateParts& date, char firstPad) {
  switch (field) {
    case 'm': return TwoDigits(date.month, firstPad);
    case 'd': return TwoDigits(date.day, firstPad);
    case 'z': return TwoDigits(date.day, '0');
    case 'D': return std::to_string(date.day);
    case 'y': return TwoDigits(date.year % 100, '0');
    case 'Y': return std::to_string(date.year);
    case 'M': return text::Upper(kMonthNames[date.month - 1]).substr(0, 3);
    case 'N': return kMonthNames[date.month - 1];
    default: return std::string(1, field);
  }
}

std::size_t FieldWidth(char field) {
  switch (field) {
    case 'Y': return 4;
    case 'M': return 3;
    case 'N': return 9;
    default: return 2;
  }
}

// The layout filled in; with no date, each field blank at its width.
std::string Render(const DatePicture& p, const std::optional<DateParts>& date) {
  const Layout& layout = kLayouts[p.layout - 1];
  const char separator = p.separator ? p.separator : layout.separator;
  std::string out;
  for (const char* f = layout.fields; *f; ++f) {
    if (*f == '/') {
      out.push_back(separator);
    } else if (*f == ' ' || *f == ',') {
      out.push_back(*f);
    } else if (!date) {
      out += Blanks(FieldWidth(*f));
    } else {
      const char pad = f == layout.fields && !p.zeroFill ? ' ' : '0';
      out += Field(*f, *date, pad);
    }
  }
  return out;
}

// The runs of digits and of letters in a date text.
struct DateTokens {
  std::vector<std::string> numbers, words;
};

DateTokens Tokenise(std::string_view text) {
  DateTokens tokens;
  char previous = ' ';
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        static_cast<unsigned char>(c) >= 0x80;
    const char kind = c >= '0' && c <= '9' ? '9' : letter ? 'a' : ' ';
    if (kind != ' ') {
      auto& list = kind == '9' ? tokens.numbers : tokens.words;
      if (kind != previous) list.emplace_back();
      list.back().push_back(c);
    }
    previous = kind;
  }
  return tokens;
}

// The month a word names: English by its first three letters, or the locale's names.
long MonthFromName(const std::string& word) {
  for (long m = 0; m < 12; ++m) {
    const std::string_view english = kMonthNames[static_cast<std::size_t>(m)];
    if (word.size() >= 3 && text::EqualNoCase(word.substr(0, 3), english.substr(0, 3)))
      return m + 1;
  }
  for (long m = 0; m < 12; ++m) {
    if (text::EqualNoCase(word, LocaleMonthName(m, false)) ||
        text::EqualNoCase(word, LocaleMonthName(m, true)))
      return m + 1;
  }
  return 0;
}

long MonthFromWords(const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (const long month = MonthFromName(word)) return month;
  return -1;
}

// Numbers in the order of the layout's fields, read from the fields string.
std::string NumericOrder(const char* fields) {
  std::string order;
  for (const char* f = fields; *f; ++f) {
    if (*f == 'm' || *f == 'd' || *f == 'z' || *f == 'D') order.push_back('d');
    if (*f == 'm') order.back() = 'm';
    if (*f == 'y' || *f == 'Y') order.push_back('y');
  }
  return order;
}

std::string LocaleOrder(bool hasMonthName) {
  switch (LocaleDateOrder()) {
    case DateOrder::kDayMonthYear: return hasMonthName ? "dy" : "dmy";
    case DateOrder::kYearMonthDay: return hasMonthName ? "yd" : "ymd";
    default: return hasMonthName ? "dy" : "mdy";
  }
}

// Layouts 11 and 12 are digits only: split them by position.
std::vector<std::string> SplitCompact(const std::vector<std::string>& numbers,
                                      std::size_t yearDigits) {
  std::string all;
  for (const std::string& n : numbers) all += n;
  if (all.size() != yearDigits + 4) return {};
  return {all.substr(0, yearDigits), all.substr(yearDigits, 2), all.substr(yearDigits + 2, 2)};
}

long ReadDate(std::string_view text, const DatePicture& p) {
  DateTokens tokens = Tokenise(text);
  const bool named = p.layout == 3 || p.layout == 4 || p.layout == 7 || p.layout == 8 ||
                     (p.layout == 18 && !tokens.words.empty());
  std::string order =
      p.layout >= 17 ? LocaleOrder(named) : NumericOrder(kLayouts[p.layout - 1].fields);
  if (p.layout == 11 || p.layout == 12) {
    tokens.numbers = SplitCompact(tokens.numbers, p.layout == 11 ? 2 : 4);
    order = "ymd";
  }
  if (tokens.numbers.size() != order.size()) return 0;
  DateParts date{-1, named ? MonthFromWords(tokens.words) : -1, 1};
  std::size_t yearDigits = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const long n = ShortNumber(tokens.numbers[i]);
    if (order[i] == 'm') date.month = n;
    if (order[i] == 'd') date.day = n;
    if (order[i] == 'y') {
      date.year = n;
      yearDigits = tokens.numbers[i].size();
    }
  }
  if (yearDigits <= 2 && date.year >= 0)
    date.year = WindowYear(date.year, LocalNow().year, p.direction, p.range);
  if (!IsValidDate(date.year, date.month, date.day)) return 0;
  return CalendarToStandard(date.year, date.month, date.day);
}

}  // namespace

std::optional<std::string> FormatDate(long date, std::string_view body) {
  const auto p = ParseDate(body);
  if (!p) return std::nullopt;
  const bool known = date >= 1 && date <= kLastDate;
  if (p->layout >= 17) {
    if (!known) return std::string();
    const DateParts parts = SplitStandardDate(date);
    return p->layout == 17 ? LocaleShortDate(parts, date % 7) : LocaleLongDate(parts, date % 7);
  }
  if (!known && p->blankWhenZero) return Blanks(text::CharCount(Render(*p, std::nullopt)));
  return Render(*p, known ? std::optional<DateParts>(SplitStandardDate(date)) : std::nullopt);
}

std::optional<std::string> DeformatDate(std::string_view text, std::string_view body) {
  const auto p = ParseDate(body);
  if (!p) return std::nullopt;
  return std::to_string(ReadDate(text, *p));
}

}  // namespace kwimp::pictures
