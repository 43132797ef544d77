#pragma once
// Clarion pictures (FORMAT and DEFORMAT) and the standard date and time.
//
// A standard date counts days since 28 December 1800 (1 January 1801 is 4, 31 December 9999 is
// 2,994,626; 0 is "no date"). A standard time counts hundredths of a second since midnight plus
// one (midnight is 1, 0 is "no time").
//
// Pictures: @N numeric, @E scientific, @S string, @D date, @T time, @P pattern, @K key-in.
// Letters are case-insensitive except the closing delimiter of @P and @K. Any picture text
// either formats or is rejected; widths above kMaxPictureWidth are rejected.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::pictures {

// No picture may ask for more characters than an expanded stroke text can hold.
inline constexpr std::size_t kMaxPictureWidth = 4095;

// nullopt: the picture is not valid. The value is text; numeric, date and time pictures read it
// by the text-to-number rule.
std::optional<std::string> Format(std::string_view value, std::string_view picture);
// Removes what Format adds; date and time pictures give the standard date or time as text.
// The picture may be empty.
std::optional<std::string> Deformat(std::string_view text, std::string_view picture);

// DATE: months above 12 and days past the month's end carry over, day 0 is the last day of
// the previous month; a month of 0 or less gives -1; years 0-99 are two-digit years; years
// 100-1800 and results outside 1 Jan 1801 .. 31 Dec 9999 give 0.
long StandardDate(long month, long day, long year);
struct DateParts { long year, month, day; };
// DAY, MONTH, YEAR; all 0 for a value outside the supported range.
DateParts SplitStandardDate(long date);
long Today();  // TODAY: the standard date now (local time)
long Clock();  // CLOCK: the standard time now (local time)
// AGE: 'n DAYS' up to 60 days, 'n MOS' below 24 completed months, else 'n YRS'.
std::string Age(long birthDate, long baseDate);

}  // namespace kwimp::pictures
