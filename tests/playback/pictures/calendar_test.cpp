#include "playback/pictures/calendar.h"

#include <gtest/gtest.h>

#include <climits>

#include "playback/pictures/local_clock.h"

namespace kwimp::pictures {
namespace {

struct DateCase {
  long year, month, day;
  long date;
  long weekday;
};

class StandardDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(StandardDateTable, ComposesSplitsAndGivesTheWeekday) {
  const DateCase& c = GetParam();
  EXPECT_EQ(StandardDate(c.month, c.day, c.year), c.date);
  const DateParts parts = SplitStandardDate(c.date);
  EXPECT_EQ(parts.year, c.year);
  EXPECT_EQ(parts.month, c.month);
  EXPECT_EQ(parts.day, c.day);
  EXPECT_EQ(c.date % 7, c.weekday);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, StandardDateTable,
    ::testing::Values(DateCase{1801, 1, 1, 4, 4}, DateCase{1900, 1, 1, 36163, 1},
                      DateCase{1959, 10, 31, 58015, 6}, DateCase{1970, 1, 1, 61730, 4},
                      DateCase{1999, 3, 22, 72402, 1}, DateCase{2000, 1, 1, 72687, 6},
                      DateCase{2000, 2, 29, 72746, 2}, DateCase{2001, 1, 1, 73053, 1},
                      DateCase{2010, 7, 4, 76524, 0}, DateCase{2024, 1, 1, 81453, 1},
                      DateCase{2024, 2, 29, 81512, 4}, DateCase{2024, 6, 27, 81631, 4},
                      DateCase{2025, 1, 1, 81819, 3}, DateCase{9999, 12, 31, 2994626, 5}));

struct NormaliseCase {
  long month, day, year;
  long date;
};

class DateNormalisation : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(DateNormalisation, CarriesAndRejects) {
  const NormaliseCase& c = GetParam();
  EXPECT_EQ(StandardDateIn(c.month, c.day, c.year, 2026), c.date)
      << c.month << "/" << c.day << "/" << c.year;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DateNormalisation,
    ::testing::Values(NormaliseCase{13, 1, 1999, 72687}, NormaliseCase{3, 0, 2000, 72746},
                      NormaliseCase{12, 32, 1999, 72687}, NormaliseCase{0, 1, 2007, -1},
                      NormaliseCase{-5, 1, 2007, -1}, NormaliseCase{1, -1, 2000, 72685},
                      NormaliseCase{25, 1, 1998, 72687}, NormaliseCase{1, 1, 1800, 0},
                      NormaliseCase{1, 1, 100, 0}, NormaliseCase{1, 1, -3, 0},
                      NormaliseCase{1, 0, 1801, 0}, NormaliseCase{12, 32, 9999, 0},
                      NormaliseCase{1, 1, 10000, 0}, NormaliseCase{LONG_MAX, 1, 2000, 0},
                      NormaliseCase{1, LONG_MAX, 2000, 0}, NormaliseCase{1, LONG_MIN, 2000, 0},
                      NormaliseCase{1, 1, LONG_MAX, 0}, NormaliseCase{1, 1, 0, 72687},
                      NormaliseCase{3, 22, 99, 72402}, NormaliseCase{1, 1, 46, 89489}));

struct WindowCase {
  long yy, current;
  char direction;
  long range;
  long year;
};

class TwoDigitYears : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TwoDigitYears, LandInTheWindow) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(WindowYear(c.yy, c.current, c.direction, c.range), c.year);
}

INSTANTIATE_TEST_SUITE_P(
    Window, TwoDigitYears,
    ::testing::Values(WindowCase{1, 1981, 0, -1, 2001}, WindowCase{1, 1980, 0, -1, 1901},
                      WindowCase{46, 2026, 0, -1, 2046}, WindowCase{47, 2026, 0, -1, 1947},
                      WindowCase{99, 2026, 0, -1, 1999}, WindowCase{26, 2026, 0, -1, 2026},
                      WindowCase{30, 2026, '>', 10, 2030}, WindowCase{36, 2026, '>', 10, 2036},
                      WindowCase{37, 2026, '>', 10, 1937}, WindowCase{26, 2026, '<', 0, 2026},
                      WindowCase{25, 2026, '<', 0, 2125}, WindowCase{45, 2026, '<', -1, 2045},
                      WindowCase{47, 2026, '<', -1, 1947}));

TEST(StandardDate, OutsideTheRangeSplitsToZero) {
  for (long date : {0L, -1L, -100000L, kLastDate + 1, LONG_MAX, LONG_MIN}) {
    const DateParts parts = SplitStandardDate(date);
    EXPECT_EQ(parts.year, 0) << date;
    EXPECT_EQ(parts.month, 0) << date;
    EXPECT_EQ(parts.day, 0) << date;
  }
  EXPECT_EQ(SplitStandardDate(1).year, 1800);
  EXPECT_EQ(SplitStandardDate(1).day, 29);
}

TEST(StandardDate, EveryDateRoundTrips) {
  for (long date = kFirstDate; date <= kLastDate; date += 17) {
    const DateParts p = SplitStandardDate(date);
    ASSERT_TRUE(IsValidDate(p.year, p.month, p.day)) << date;
    ASSERT_EQ(CalendarToStandard(p.year, p.month, p.day), date);
  }
}

TEST(StandardDate, TodayIsTheLocalDate) {
  const LocalMoment before = LocalNow();
  const long today = Today();
  const LocalMoment after = LocalNow();
  const long expectedBefore = CalendarToStandard(before.year, before.month, before.day);
  const long expectedAfter = CalendarToStandard(after.year, after.month, after.day);
  EXPECT_TRUE(today == expectedBefore || today == expectedAfter);
  const DateParts parts = SplitStandardDate(today);
  EXPECT_EQ(StandardDate(parts.month, parts.day, parts.year), today);
}

TEST(StandardTime, ClockIsWithinTheDayAndNeverGoesBackWithinIt) {
  const long first = Clock();
  const long second = Clock();
  EXPECT_GE(first, 1);
  EXPECT_LE(second, kLastTime);
  if (second > 100) {  // unless midnight passed in between
    EXPECT_LE(first, second);
  }
  const LocalMoment now = LocalNow();
  const long expected = StandardTime(now.hour, now.minute, now.second, now.hundredths);
  EXPECT_LE(std::labs(Clock() - expected), 100);
}

struct TimeCase {
  long hour, minute, second, hundredths;
  long time;
};

class StandardTimeTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StandardTimeTable, ComposesAndSplits) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(StandardTime(c.hour, c.minute, c.second, c.hundredths), c.time);
  const TimeParts parts = SplitStandardTime(c.time);
  EXPECT_EQ(parts.hour, c.hour);
  EXPECT_EQ(parts.minute, c.minute);
  EXPECT_EQ(parts.second, c.second);
  EXPECT_EQ(parts.hundredths, c.hundredths);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, StandardTimeTable,
    ::testing::Values(TimeCase{0, 0, 0, 0, 1}, TimeCase{0, 0, 1, 0, 101},
                      TimeCase{0, 1, 0, 0, 6001}, TimeCase{1, 0, 0, 0, 360001},
                      TimeCase{5, 30, 0, 0, 1980001}, TimeCase{11, 22, 33, 0, 4095301},
                      TimeCase{11, 22, 33, 44, 4095345}, TimeCase{12, 0, 0, 0, 4320001},
                      TimeCase{17, 0, 0, 0, 6120001}, TimeCase{17, 30, 0, 0, 6300001},
                      TimeCase{23, 59, 59, 99, 8640000}));

TEST(StandardTime, PastOneDayWrapsAndNonPositiveIsNoTime) {
  EXPECT_EQ(SplitStandardTime(kLastTime + 1).hour, 0);
  EXPECT_EQ(SplitStandardTime(kLastTime + 360001).hour, 1);
  EXPECT_EQ(SplitStandardTime(-5).hour, 0);
  EXPECT_EQ(SplitStandardTime(LONG_MIN).minute, 0);
  EXPECT_EQ(SplitStandardTime(LONG_MAX).hour, ((LONG_MAX - 1) % 8640000) / 360000);
}

struct AgeCase {
  long birth, base;
  const char* text;
};

class AgeTable : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeTable, DescribesTheElapsedTime) {
  EXPECT_EQ(Age(GetParam().birth, GetParam().base), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AgeTable,
    ::testing::Values(AgeCase{72402, 72432, "30 DAYS"}, AgeCase{72402, 72462, "60 DAYS"},
                      AgeCase{72402, 72463, "2 MOS"}, AgeCase{72402, 73133, "2 YRS"},
                      AgeCase{72402, 73132, "23 MOS"}, AgeCase{58015, 81631, "64 YRS"},
                      AgeCase{72402, 72403, "1 DAYS"}, AgeCase{72402, 72402, "0 DAYS"},
                      AgeCase{72407, 72402, "-5 DAYS"},
                      // From 31 January a month is complete on the 31st only.
                      AgeCase{72717, 72777, "60 DAYS"}, AgeCase{72717, 72807, "2 MOS"},
                      AgeCase{72717, 72808, "3 MOS"}));

}  // namespace
}  // namespace kwimp::pictures
