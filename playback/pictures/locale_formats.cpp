#include "playback/pictures/locale_formats.h"

#include <cstdlib>
#include <ctime>
#include <locale>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace kwimp::pictures {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Building the user's locale reads the system's locale files, so it is built again only when
// the environment names another one.
std::locale UserLocale() {
  static std::mutex mutex;
  static std::string builtFor;
  static std::optional<std::locale> built;
  const std::string key =
      Environment("LC_ALL") + '\n' + Environment("LC_TIME") + '\n' + Environment("LANG");
  const std::lock_guard lock(mutex);
  if (!built || key != builtFor) {
    try {
      built = std::locale("");
    } catch (const std::runtime_error&) {
      built = std::locale::classic();
    }
    builtFor = key;
  }
  return *built;
}

std::tm Moment(const DateParts& date, long weekday, long hour, long minute, long second) {
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year - 1900);
  tm.tm_mon = static_cast<int>(date.month - 1);
  tm.tm_mday = static_cast<int>(date.day);
  tm.tm_wday = static_cast<int>(weekday);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = static_cast<int>(minute);
  tm.tm_sec = static_cast<int>(second);
  return tm;
}

std::string Put(const std::tm& tm, const char* format) {
  std::ostringstream out;
  out.imbue(UserLocale());
  const std::string pattern(format);
  std::use_facet<std::time_put<char>>(out.getloc())
      .put(std::ostreambuf_iterator<char>(out), out, ' ', &tm, pattern.data(),
           pattern.data() + pattern.size());
  return out.str();
}

std::tm TimeOfDay(long hour, long minute, long second) {
  return Moment({2000, 1, 1}, 6, hour, minute, second);
}

// A locale shows the time on a 24-hour clock when one in the afternoon shows as 13.
bool TwentyFourHours() { return Put(TimeOfDay(13, 0, 0), "%X").find("13") != std::string::npos; }

}  // namespace

std::string LocaleShortDate(const DateParts& date, long weekday) {
  return Put(Moment(date, weekday, 0, 0, 0), "%x");
}

std::string LocaleLongDate(const DateParts& date, long weekday) {
  const std::tm tm = Moment(date, weekday, 0, 0, 0);
  const std::string day = std::to_string(date.day);
  const std::string year = std::to_string(date.year);
  const std::string weekdayName = Put(tm, "%A"), monthName = Put(tm, "%B");
  switch (LocaleDateOrder()) {
    case DateOrder::kDayMonthYear: return weekdayName + ", " + day + " " + monthName + " " + year;
    case DateOrder::kYearMonthDay: return year + " " + monthName + " " + day + ", " + weekdayName;
    default: return weekdayName + ", " + monthName + " " + day + ", " + year;
  }
}

std::string LocaleShortTime(long hour, long minute) {
  return Put(TimeOfDay(hour, minute, 0), TwentyFourHours() ? "%H:%M" : "%I:%M %p");
}

std::string LocaleLongTime(long hour, long minute, long second) {
  return Put(TimeOfDay(hour, minute, second), "%X");
}

DateOrder LocaleDateOrder() {
  switch (std::use_facet<std::time_get<char>>(UserLocale()).date_order()) {
    case std::time_base::dmy: return DateOrder::kDayMonthYear;
    case std::time_base::ymd:
    case std::time_base::ydm: return DateOrder::kYearMonthDay;
    default: return DateOrder::kMonthDayYear;
  }
}

std::string LocaleMonthName(long month, bool abbreviated) {
  return Put(Moment({2000, month + 1, 1}, 0, 0, 0, 0), abbreviated ? "%b" : "%B");
}

std::string LocaleAfternoon() { return TwentyFourHours() ? "" : Put(TimeOfDay(13, 0, 0), "%p"); }

}  // namespace kwimp::pictures
