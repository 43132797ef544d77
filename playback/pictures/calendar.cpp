#include "playback/pictures/calendar.h"

#include "playback/pictures/local_clock.h"

namespace kwimp::pictures {
namespace {

constexpr long kUnixEpoch = 61730;  // the standard date of 1 January 1970
constexpr long kDayTicks = 8640000;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
long DaysFromCivil(long y, long m, long d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateParts CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Beyond this many days from the first of a month no date is inside the supported range.
constexpr long kDayLimit = kLastDate + 1000;

}  // namespace

bool IsLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

long DaysInMonth(long year, long month) {
  static constexpr long kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

long CalendarToStandard(long year, long month, long day) {
  return DaysFromCivil(year, month, day) + kUnixEpoch;
}

bool IsValidDate(long year, long month, long day) {
  return year >= 1801 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

long WindowYear(long yy, long currentYear, char direction, long range) {
  if (range > 99) range = 99;
  long low = currentYear - 79;
  if (direction == '>') low = currentYear + (range < 0 ? 20 : range) - 99;
  if (direction == '<') low = currentYear - (range < 0 ? 80 : range);
  const long lowCentury = low - ((low % 100) + 100) % 100;
  const long year = lowCentury + yy % 100;
  return year < low ? year + 100 : year;
}

long StandardDateIn(long month, long day, long year, long currentYear) {
  if (month <= 0) return -1;  // kept as the language's runtime has it
  if (year < 0) return 0;
  if (year <= 99) year = WindowYear(year, currentYear);
  if (year <= 1800 || year > 9999) return 0;
  const long extraYears = (month - 1) / 12;
  if (extraYears > 9999 - year) return 0;
  year += extraYears;
  month = (month - 1) % 12 + 1;
  if (day > kDayLimit || day < -kDayLimit) return 0;
  const long date = CalendarToStandard(year, month, 1) + day - 1;
  return date < kFirstDate || date > kLastDate ? 0 : date;
}

long StandardDate(long month, long day, long year) {
  return StandardDateIn(month, day, year, LocalNow().year);
}

DateParts SplitStandardDate(long date) {
  if (date < 1 || date > kLastDate) return {0, 0, 0};
  return CivilFromDays(date - kUnixEpoch);
}

long Today() {
  const LocalMoment now = LocalNow();
  return CalendarToStandard(now.year, now.month, now.day);
}

long Clock() {
  const LocalMoment now = LocalNow();
  return StandardTime(now.hour, now.minute, now.second, now.hundredths);
}

std::string Age(long birthDate, long baseDate) {
  const long days = baseDate - birthDate;
  if (days <= 60) return std::to_string(days) + " DAYS";
  const DateParts from = SplitStandardDate(birthDate);
  const DateParts to = SplitStandardDate(baseDate);
  const long months =
      (to.year - from.year) * 12 + (to.month - from.month) - (to.day < from.day ? 1 : 0);
  if (months < 24) return std::to_string(months) + " MOS";
  return std::to_string(months / 12) + " YRS";
}

TimeParts SplitStandardTime(long time) {
  if (time <= 0) return {0, 0, 0, 0};
  const long x = (time - 1) % kDayTicks;
  return {x / 360000, (x / 6000) % 60, (x / 100) % 60, x % 100};
}

long StandardTime(long hour, long minute, long second, long hundredths) {
  return hour * 360000 + minute * 6000 + second * 100 + hundredths + 1;
}

}  // namespace kwimp::pictures
