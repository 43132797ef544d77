#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "playback/pictures/calendar.h"
#include "playback/pictures/local_clock.h"
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

struct DeformatCase {
  const char* picture;
  const char* text;
  const char* expected;
};

void PrintTo(const DeformatCase& c, std::ostream* os) {
  *os << "DEFORMAT('" << c.text << "', " << c.picture << ")";
}

class DeformatTable : public ::testing::TestWithParam<DeformatCase> {};

TEST_P(DeformatTable, RemovesTheFormatting) {
  const DeformatCase& c = GetParam();
  const auto out = Deformat(c.text, c.picture);
  ASSERT_TRUE(out.has_value()) << c.picture;
  EXPECT_EQ(*out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Plain, DeformatTable,
    ::testing::Values(DeformatCase{"", "$1,234.56", "1234.56"}, DeformatCase{"", "-1,234", "-1234"},
                      DeformatCase{"", "(2,347.25)", "-2347.25"},
                      DeformatCase{"", "1,234.50", "1234.50"}, DeformatCase{"  ", "1.2.3", "1.23"},
                      DeformatCase{"", "abc", ""}, DeformatCase{"", "", ""},
                      DeformatCase{"", "-", ""}, DeformatCase{"", ".5", ".5"}));

INSTANTIATE_TEST_SUITE_P(
    Numeric, DeformatTable,
    ::testing::Values(DeformatCase{"@N9.2", "1,234.56", "1234.56"},
                      DeformatCase{"@N9.`2", "4.550,75", "4550.75"},
                      DeformatCase{"@N_9`2", "  4550,75", "4550.75"},
                      DeformatCase{"@N9..2", "4.550.75", "4550.75"},
                      DeformatCase{"@N(10.2)", "(2,347.25)", "-2347.25"},
                      DeformatCase{"@N9.2-", "2,347.25-", "-2347.25"},
                      DeformatCase{"@N~kr.~12`2", "kr.1.430.050,50", "1430050.50"},
                      DeformatCase{"@N_6v2", "123456", "1234.56"},
                      DeformatCase{"@N_6v2", "5", ".05"}, DeformatCase{"@N-_6v2", "-5", "-.05"},
                      DeformatCase{"@N_6v0", "42", "42"}));

INSTANTIATE_TEST_SUITE_P(
    Scientific, DeformatTable,
    ::testing::Values(DeformatCase{"@E12.1", "-1.9679E+006", "-1967900"},
                      DeformatCase{"@E12.1", " 3.2000E-008", ".000000032"},
                      DeformatCase{"@E15_.4", " 1 967.865E+003", "1967865"},
                      DeformatCase{"@E15..4", " 1.967.865E+003", "1967865"},
                      DeformatCase{"@E12`1", " 1,9679E+006", "1967900"},
                      DeformatCase{"@E12.1", "12.5", "12.5"}));

INSTANTIATE_TEST_SUITE_P(
    Date, DeformatTable,
    ::testing::Values(
        DeformatCase{"@D2", "03/22/1999", "72402"}, DeformatCase{"@D2", " 3/22/1999", "72402"},
        DeformatCase{"@D6", "22/03/1999", "72402"}, DeformatCase{"@D10-", "1999-03-22", "72402"},
        DeformatCase{"@D3", "MAR 22,1999", "72402"}, DeformatCase{"@D4", "march 22, 1999", "72402"},
        DeformatCase{"@D8", "22 Mar 1999", "72402"}, DeformatCase{"@D08-", "22-MAR-1999", "72402"},
        DeformatCase{"@D12", "19990322", "72402"}, DeformatCase{"@D14", "3/1999", "72381"},
        DeformatCase{"@D16", "1999/03", "72381"}, DeformatCase{"@D2", "02/29/2000", "72746"},
        DeformatCase{"@D2", "02/30/2000", "0"}, DeformatCase{"@D2", "13/01/2000", "0"},
        DeformatCase{"@D2", "01/01/1800", "0"}, DeformatCase{"@D2", "", "0"},
        DeformatCase{"@D2", "garbage", "0"}, DeformatCase{"@D2", "1/2/3/4", "0"},
        DeformatCase{"@D2", "01/01/99999999999", "0"}, DeformatCase{"@D8", "22 XYZ 1999", "0"},
        DeformatCase{"@D12", "1999032", "0"}, DeformatCase{"@D2B", "12/31/9999", "2994626"}));

INSTANTIATE_TEST_SUITE_P(
    Time, DeformatTable,
    ::testing::Values(DeformatCase{"@T4", "11:22:33", "4095301"},
                      DeformatCase{"@T3", "5:30PM", "6300001"},
                      DeformatCase{"@T3", "12:00AM", "1"}, DeformatCase{"@T3", "12:15 pm", "4410001"},
                      DeformatCase{"@T1", "17:30", "6300001"}, DeformatCase{"@T2", "1730", "6300001"},
                      DeformatCase{"@T2", " 530", "1980001"}, DeformatCase{"@T5", "112233", "4095301"},
                      DeformatCase{"@T1.", "17.30", "6300001"}, DeformatCase{"@T4", "24:00:00", "0"},
                      DeformatCase{"@T4", "10:60", "0"}, DeformatCase{"@T3", "13:00PM", "0"},
                      DeformatCase{"@T4", "", "0"}, DeformatCase{"@T4", "noon", "0"},
                      DeformatCase{"@T4", "1:2:3:4", "0"}));

INSTANTIATE_TEST_SUITE_P(
    PatternAndKeyIn, DeformatTable,
    ::testing::Values(DeformatCase{"@P(###)###-####P", "(305)785-4555", "3057854555"},
                      DeformatCase{"@P<#/##/##P", " 5/31/59", "53159"},
                      DeformatCase{"@P###/###-####P", "000/785-4555", "7854555"},
                      DeformatCase{"@P##P", "ab", "0"}, DeformatCase{"@P####P", "12", "12"},
                      DeformatCase{"@P\xC2\xA3##P", "\xC2\xA3" "07", "7"},
                      DeformatCase{"@K(###)###-####K", "(305)785-4555", "3057854555"},
                      DeformatCase{"@K^^-##K", "ab-12", "ab12"},
                      DeformatCase{"@K\\###K", "#12", "12"},
                      DeformatCase{"@K###-##|-####K", "123-45", "12345"},
                      DeformatCase{"@S5", "abc  ", "abc  "}));

// Format then Deformat gives the value back for every layout that holds a whole date.
class DateRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(DateRoundTrip, KeepsTheDate) {
  for (long date : {4L, 36163L, 58015L, 72402L, 76524L, 81512L, 2994626L}) {
    const auto shown = Format(std::to_string(date), GetParam());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(Deformat(*shown, GetParam()), std::to_string(date)) << *shown;
  }
}

INSTANTIATE_TEST_SUITE_P(FourDigitYears, DateRoundTrip,
                         ::testing::Values("@D2", "@D02", "@D3", "@D4", "@D6", "@D8", "@D08-",
                                           "@D10", "@D10.", "@D12", "@D6`", "@D2_"));

TEST(Deformat, TwoDigitYearsUseTheWindowOrThePictureDirection) {
  const long year = LocalNow().year;
  const long yy = (year + 20) % 100;  // the last year of the default window
  char text[16];
  std::snprintf(text, sizeof text, "01/01/%02ld", yy);
  EXPECT_EQ(Deformat(text, "@D1"), std::to_string(CalendarToStandard(year + 20, 1, 1)));
  // Twenty years back is outside a window that reaches only ten years into the past.
  std::snprintf(text, sizeof text, "01/01/%02ld", (year - 20) % 100);
  EXPECT_EQ(Deformat(text, "@D1<10"), std::to_string(CalendarToStandard(year + 80, 1, 1)));
  EXPECT_EQ(Deformat(text, "@D1>10"), std::to_string(CalendarToStandard(year - 20, 1, 1)));
}

TEST(Deformat, TimeRoundTripsThroughEveryLayout) {
  for (const char* picture : {"@T4", "@T04", "@T5", "@T6", "@T4-", "@T6_"}) {
    for (long t : {1L, 101L, 1980001L, 4095301L, 4320001L, 6300001L, 8639901L}) {
      const auto shown = Format(std::to_string(t), picture);
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(Deformat(*shown, picture), std::to_string(t)) << picture << " " << *shown;
    }
  }
}

}  // namespace
}  // namespace kwimp::pictures
