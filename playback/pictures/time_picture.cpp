// @T: [0] layout [separator] [B]
#include <array>
#include <vector>

#include "platform/text.h"
#include "playback/pictures/calendar.h"
#include "playback/pictures/locale_formats.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"

namespace kwimp::pictures {
namespace {

// Layouts 1 to 6 index kLayouts; 7 and 8 are the locale's short and long time and have no entry
// there.
struct TimePicture {
  bool zeroFill = false;
  std::size_t layout = 0;  // 1..8
  char separator = ':';
  bool blankWhenZero = false;
};

// h hour (two positions), m minutes, s seconds, X AM/PM, ':' the separator.
constexpr std::array<const char*, 6> kLayouts = {"h:m", "hm", "h:mX", "h:m:s", "hms", "h:m:sX"};

std::optional<TimePicture> ParseTime(std::string_view body) {
  TimePicture p;
  PictureReader r(body);
  const auto start = ReadLayoutStart(r, 8);
  if (!start) return std::nullopt;
  p.zeroFill = start->zeroFill;
  p.layout = start->layout;
  if (start->separator) p.separator = start->separator;
  if (!r.EndsWithBlankFlag(p.blankWhenZero)) return std::nullopt;
  return p;
}

// The layout filled in; with no time, each field blank.
std::string Render(const TimePicture& p, const std::optional<TimeParts>& time) {
  // Needs a layout from 1 to 6. FormatTime returns for 7 and 8 before it gets here.
  const char* layout = kLayouts[p.layout - 1];
  const bool twelveHours = std::string_view(layout).back() == 'X';
  std::string out;
  for (const char* f = layout; *f; ++f) {
    if (*f == ':') {
      out.push_back(p.separator);
      continue;
    }
    if (!time) {
      // Each field is two characters wide, AM/PM included, so a missing time is as wide as a real
      // one. The separators are still printed.
      out += "  ";
      continue;
    }
    switch (*f) {
      case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const long hour = twelveHours ? (time->hour % 12 == 0 ? 12 : time->hour % 12) : time->hour;
        // Zero fill affects the hour only; minutes and seconds always have two digits.
        out += TwoDigits(hour, p.zeroFill ? '0' : ' ');
        break;
      }
      case 'm': out += TwoDigits(time->minute, '0'); break;
      case 's': out += TwoDigits(time->second, '0'); break;
      default: out += time->hour < 12 ? "AM" : "PM";
    }
  }
  return out;
}

// Hours, minutes and optional seconds, written with separators or as one run of digits
// ("1730", "173000"); then AM or PM when the text has them.
long ReadTime(std::string_view text) {
  std::vector<std::string> numbers;
  std::string letters;
  bool inNumber = false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (digit && !inNumber) numbers.emplace_back();
    if (digit) numbers.back().push_back(c);
    // Separators are collected along with the letters, which is why AM and PM are searched for
    // within the text rather than compared with it.
    if (!digit && c != ' ') letters.push_back(c);
    inNumber = digit;
  }
  if (numbers.size() == 1 && numbers[0].size() >= 3 && numbers[0].size() <= 6) {
    const std::string run = numbers[0];
    // An odd length means a one-digit hour: "930" is 9 and 30, "1730" is 17 and 30, and "93015" is
    // 9, 30 and 15.
    const std::size_t hourDigits = run.size() % 2 == 1 ? 1 : 2;
    numbers.clear();
    for (std::size_t i = 0; i < run.size(); i = i == 0 ? hourDigits : i + 2)
      numbers.push_back(run.substr(i, i == 0 ? hourDigits : 2));
  }
  // 0 means no time, and it is also the answer for a text that cannot be read as one.
  if (numbers.size() < 2 || numbers.size() > 3) return 0;
  long hour = ShortNumber(numbers[0]);
  // An overlong run comes back as -1 and is caught by the range check below.
  const long minute = ShortNumber(numbers[1]);
  const long second = numbers.size() == 3 ? ShortNumber(numbers[2]) : 0;
  const std::string upper = text::Upper(letters);
  bool pm = upper.find("PM") != std::string::npos;
  const bool am = !pm && upper.find("AM") != std::string::npos;
  // The locale's own afternoon word is tried only when neither AM nor PM was found.
  if (!pm && !am && !upper.empty()) {
    const std::string afternoon = text::Upper(LocaleAfternoon());
    pm = !afternoon.empty() && upper.find(afternoon) != std::string::npos;
  }
  if (pm || am) {
    if (hour < 1 || hour > 12) return 0;
    // The remainder turns 12 into 0 first, so 12 AM is hour 0, 12 PM is 12 and 5 PM is 17.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return StandardTime(hour, minute, second, 0);
}

}  // namespace

std::optional<std::string> FormatTime(long time, std::string_view body) {
  const auto p = ParseTime(body);
  if (!p) return std::nullopt;
  const bool known = time >= 1;
  const TimeParts parts = SplitStandardTime(time);
  // The locale layouts give an empty text when there is no time, whether or not the picture ends
  // in B.
  if (p->layout == 7) return known ? LocaleShortTime(parts.hour, parts.minute) : std::string();
  if (p->layout == 8)
    return known ? LocaleLongTime(parts.hour, parts.minute, parts.second) : std::string();
  // Without B a missing time keeps its separators, as in "  :  " for layout 1; with B it is blank
  // over the same width.
  if (!known && p->blankWhenZero) return Blanks(Render(*p, std::nullopt).size());
  return Render(*p, known ? std::optional<TimeParts>(parts) : std::nullopt);
}

std::optional<std::string> DeformatTime(std::string_view text, std::string_view body) {
  // The picture is only checked for validity; its layout and separator do not affect how the text
  // is read.
  if (!ParseTime(body)) return std::nullopt;
  return std::to_string(ReadTime(text));
}

}  // namespace kwimp::pictures
