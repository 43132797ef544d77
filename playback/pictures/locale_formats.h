#pragma once
// The user's locale formats of dates and times (@D17, @D18, @T7, @T8), through the standard
// library's locale facets so that no system interface is needed. A locale the environment names
// but the system lacks falls back to the classic one.
#include <string>

#include "playback/pictures/pictures.h"

namespace kwimp::pictures {

enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };

std::string LocaleShortDate(const DateParts& date, long weekday);
std::string LocaleLongDate(const DateParts& date, long weekday);
std::string LocaleShortTime(long hour, long minute);
std::string LocaleLongTime(long hour, long minute, long second);
DateOrder LocaleDateOrder();
// The locale's full and abbreviated month names, index 0 for January.
std::string LocaleMonthName(long month, bool abbreviated);
// The locale's afternoon designator ("PM"); empty in a 24-hour locale.
std::string LocaleAfternoon();

}  // namespace kwimp::pictures
