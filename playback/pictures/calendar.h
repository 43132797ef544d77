#pragma once
// Calendar arithmetic behind the standard date and time, with the current year passed in so
// that the two-digit-year window can be tested against a fixed year.
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {

inline constexpr long kFirstDate = 4;        // 1 January 1801
inline constexpr long kLastDate = 2994626;   // 31 December 9999
inline constexpr long kLastTime = 8640000;   // 23:59:59.99

bool IsLeapYear(long year);
long DaysInMonth(long year, long month);
// The standard date of a real calendar date (any year, proleptic Gregorian).
long CalendarToStandard(long year, long month, long day);
bool IsValidDate(long year, long month, long day);  // a real date from 1801 to 9999

// The century window for a two-digit year yy (0-99): by default the year in
// [current - 79, current + 20] ending in yy. With a direction '>' the window reaches `range`
// years into the future, with '<' `range` years into the past (range -1: 20 and 80).
long WindowYear(long yy, long currentYear, char direction = 0, long range = -1);

long StandardDateIn(long month, long day, long year, long currentYear);

struct TimeParts { long hour, minute, second, hundredths; };
// The time of day of a standard time; times past one day wrap around to the next day's.
TimeParts SplitStandardTime(long time);
long StandardTime(long hour, long minute, long second, long hundredths);

}  // namespace kwimp::pictures
