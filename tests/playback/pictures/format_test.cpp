#include "playback/pictures/pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace kwimp::pictures {
namespace {

struct FormatCase {
  const char* picture;
  const char* value;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << "FORMAT('" << c.value << "', " << c.picture << ")";
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, LaysOutTheValue) {
  const FormatCase& c = GetParam();
  const auto out = Format(c.value, c.picture);
  ASSERT_TRUE(out.has_value()) << c.picture;
  EXPECT_EQ(*out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Numeric, FormatTable,
    ::testing::Values(
        FormatCase{"@N9", "4550000", "4,550,000"}, FormatCase{"@N_9B", "4550000", "  4550000"},
        FormatCase{"@N09", "4550000", "004550000"}, FormatCase{"@N*9", "45000", "***45,000"},
        FormatCase{"@N9_", "4550000", "4 550 000"}, FormatCase{"@N9.", "4550000", "4.550.000"},
        FormatCase{"@N9.2", "4550.75", " 4,550.75"},
        FormatCase{"@N_9.2B", "4550.75", "  4550.75"},
        FormatCase{"@N_9`2", "4550.75", "  4550,75"},
        FormatCase{"@N9.`2", "4550.75", " 4.550,75"},
        FormatCase{"@N9_`2", "4550.75", " 4 550,75"},
        FormatCase{"@N-9.2B", "-2347.25", "-2,347.25"},
        FormatCase{"@N9.2-", "-2347.25", "2,347.25-"},
        FormatCase{"@N9.2-", "2347.25", "2,347.25 "},
        FormatCase{"@N(10.2)", "-2347.25", "(2,347.25)"},
        FormatCase{"@N(10.2)", "2347.25", " 2,347.25 "},
        FormatCase{"@N$9.2B", "2347.25", " $2,347.25"},
        FormatCase{"@N$9.2", "2347.25", " $2,347.25"},
        FormatCase{"@N$10.2-", "-2347.25", " $2,347.25-"},
        FormatCase{"@N$(11.2)", "-2347.25", " $(2,347.25)"},
        FormatCase{"@N~kr~12`2", "1430050.5", "kr1.430.050,50"},
        FormatCase{"@N12.2~ EUR~", "1234.5", "    1,234.50 EUR"},
        FormatCase{"@N$09", "45", "$000000045"}, FormatCase{"@N12.2", "-1234.5", "   -1,234.50"},
        FormatCase{"@N9B", "0", "         "}, FormatCase{"@N$9.2B", "0", "          "},
        FormatCase{"@N9.2B", "0.001", "         "}, FormatCase{"@N9", "0", "        0"},
        FormatCase{"@N6.2", "0.5", "  0.50"}, FormatCase{"@N5.2", "2.345", " 2.35"},
        FormatCase{"@N5.2", "-2.345", "-2.35"}, FormatCase{"@N3", "5", "  5"},
        FormatCase{"@N5", "1234567", "#####"}, FormatCase{"@N5", "99999.5", "#####"},
        FormatCase{"@N-05", "-45", "-0045"}, FormatCase{"@N-05", "45", "00045"},
        FormatCase{"@N_6v2", "1234.56", "123456"},
        FormatCase{"@N8v2", "1234.56", "  123456"}, FormatCase{"@N8.v2", "1234.56", " 1.23456"}, FormatCase{"@N6.2", "-0.001", "  0.00"},
        FormatCase{"@N4", "-999", "-999"}, FormatCase{"@N4", "-1000", "####"},
        FormatCase{"@n9.2", "abc", "     0.00"}, FormatCase{"@N9", "1e300", "#########"},
        FormatCase{"@N10.2", "1234.5", "  1,234.50"}, FormatCase{" @N3 ", "7", "  7"}));

INSTANTIATE_TEST_SUITE_P(
    Scientific, FormatTable,
    ::testing::Values(FormatCase{"@E9.0", "1967865", " .20E+007"},
                      FormatCase{"@E12.1", "1967865", " 1.9679E+006"},
                      FormatCase{"@E12.1B", "0", "            "},
                      FormatCase{"@E12.1", "-1967865", "-1.9679E+006"},
                      FormatCase{"@E12.1", "0.000000032", " 3.2000E-008"},
                      FormatCase{"@E15_.4", "1967865", " 1 967.865E+003"},
                      FormatCase{"@E15..4", "1967865", " 1.967.865E+003"},
                      FormatCase{"@E12`1", "1967865", " 1,9679E+006"},
                      FormatCase{"@E12.1", "123.456", " 1.2346E+002"},
                      FormatCase{"@E10.1", "1", " 1.00E+000"},
                      FormatCase{"@E10.1", "9.999", " 1.00E+001"},
                      FormatCase{"@E10.1", "0", " 0.00E+000"},
                      FormatCase{"@E12.1", "1e-300", " 1.0000E-300"},
                      FormatCase{"@E8.1", "5", " 5.E+000"}, FormatCase{"@E7.1", "5", "#######"},
                      FormatCase{"@E7.0", "5", "#######"}));

INSTANTIATE_TEST_SUITE_P(
    String, FormatTable,
    ::testing::Values(FormatCase{"@S5", "abc", "abc  "}, FormatCase{"@S5", "abcdefg", "abcde"},
                      FormatCase{"@s3", "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},
                      FormatCase{"@S2", "", "  "}));

// 31 Oct 1959, 22 Mar 1999 and 4 Jul 2010.
INSTANTIATE_TEST_SUITE_P(
    Date, FormatTable,
    ::testing::Values(
        FormatCase{"@D1", "58015", "10/31/59"}, FormatCase{"@D1", "72402", " 3/22/99"},
        FormatCase{"@D01", "76524", "07/04/10"}, FormatCase{"@D2", "76524", " 7/04/2010"},
        FormatCase{"@D02", "72402", "03/22/1999"}, FormatCase{"@D3", "72402", "MAR 22,1999"},
        FormatCase{"@D3", "76524", "JUL 04,2010"}, FormatCase{"@D4", "72402", "March 22, 1999"},
        FormatCase{"@D4", "76524", "July 4, 2010"}, FormatCase{"@D04", "58015", "October 31, 1959"},
        FormatCase{"@D5", "76524", " 4/07/10"}, FormatCase{"@D05", "76524", "04/07/10"},
        FormatCase{"@D6", "72402", "22/03/1999"}, FormatCase{"@D7", "76524", " 4 JUL 10"},
        FormatCase{"@D8", "58015", "31 OCT 1959"}, FormatCase{"@D08-", "72402", "22-MAR-1999"},
        FormatCase{"@D08-", "81631", "27-JUN-2024"}, FormatCase{"@D9", "76524", "10/07/04"},
        FormatCase{"@D10", "58015", "1959/10/31"}, FormatCase{"@D10-", "72402", "1999-03-22"},
        FormatCase{"@D10-", "81631", "2024-06-27"}, FormatCase{"@D02", "81631", "06/27/2024"},
        FormatCase{"@D11", "72402", "990322"}, FormatCase{"@D12", "72402", "19990322"},
        FormatCase{"@D012", "81631", "20240627"}, FormatCase{"@D13", "72402", " 3/99"},
        FormatCase{"@D014", "76524", "07/2010"}, FormatCase{"@D15", "58015", "59/10"},
        FormatCase{"@D16", "76524", "2010/07"}, FormatCase{"@D1.", "72402", " 3.22.99"},
        FormatCase{"@D2-", "72402", " 3-22-1999"}, FormatCase{"@D5_", "72402", "22 03 99"},
        FormatCase{"@D6`", "72402", "22,03,1999"}, FormatCase{"@D8", "72433", "22 APR 1999"},
        FormatCase{"@D8", "72411", "31 MAR 1999"},
        FormatCase{"@D2>60B", "72402", " 3/22/1999"}, FormatCase{"@d2<10", "72402", " 3/22/1999"},
        FormatCase{"@D1", "72402.9", " 3/22/99"}, FormatCase{"@D2", "2994626", "12/31/9999"},
        FormatCase{"@D1", "0", "  /  /  "}, FormatCase{"@D1B", "0", "        "},
        FormatCase{"@D4", "0", "            ,     "}, FormatCase{"@D2", "-1", "  /  /    "},
        FormatCase{"@D2", "2994627", "  /  /    "}, FormatCase{"@D8B", "abc", "           "},
        FormatCase{"@D2", "1e300", "  /  /    "}));

// 17:30:00, 05:30:00, 11:22:33 and midnight.
INSTANTIATE_TEST_SUITE_P(
    Time, FormatTable,
    ::testing::Values(
        FormatCase{"@T1", "6300001", "17:30"}, FormatCase{"@T1", "1980001", " 5:30"},
        FormatCase{"@T1", "1", " 0:00"}, FormatCase{"@T01", "1980001", "05:30"},
        FormatCase{"@T2", "6300001", "1730"}, FormatCase{"@T2", "1", " 000"},
        FormatCase{"@T3", "6300001", " 5:30PM"}, FormatCase{"@T03", "6300001", "05:30PM"},
        FormatCase{"@T3", "4095301", "11:22AM"}, FormatCase{"@T3", "1", "12:00AM"},
        FormatCase{"@T3", "4320001", "12:00PM"}, FormatCase{"@T4", "4095301", "11:22:33"},
        FormatCase{"@T04", "4095301", "11:22:33"}, FormatCase{"@T4", "1", " 0:00:00"},
        FormatCase{"@T5", "6300001", "173000"}, FormatCase{"@T5", "1980001", " 53000"},
        FormatCase{"@T5", "1", " 00000"}, FormatCase{"@T6", "4095301", "11:22:33AM"},
        FormatCase{"@T6", "6300001", " 5:30:00PM"}, FormatCase{"@T06", "1980001", "05:30:00AM"},
        FormatCase{"@T1.", "6300001", "17.30"}, FormatCase{"@T1-", "6300001", "17-30"},
        FormatCase{"@T3_", "6300001", " 5 30PM"}, FormatCase{"@T4`", "6300001", "17,30,00"},
        FormatCase{"@T4", "400", " 0:00:03"}, FormatCase{"@T4", "8640000", "23:59:59"},
        FormatCase{"@T4", "8640001", " 0:00:00"}, FormatCase{"@T1", "0", "  :  "},
        FormatCase{"@T3", "0", "  :    "}, FormatCase{"@T1B", "0", "     "},
        FormatCase{"@T4B", "-7", "        "}));

INSTANTIATE_TEST_SUITE_P(
    Pattern, FormatTable,
    ::testing::Values(FormatCase{"@P###-##-####P", "215846377", "215-84-6377"},
                      FormatCase{"@P<#/##/##P", "103159", "10/31/59"},
                      FormatCase{"@P<#/##/##P", "53159", " 5/31/59"},
                      FormatCase{"@P(###)###-####P", "3057854555", "(305)785-4555"},
                      FormatCase{"@P###/###-####P", "7854555", "000/785-4555"},
                      FormatCase{"@p<#:##PMp", "530", " 5:30PM"},
                      FormatCase{"@P<#' <#\"P", "506", " 5'  6\""},
                      FormatCase{"@P<#lb. <#oz.P", "902", " 9lb.  2oz."},
                      FormatCase{"@P4##A-#P", "112", "411A-2"},
                      FormatCase{"@PA##.C#P", "312.45", "A31.C2"},
                      FormatCase{"@P##:##P", "1234", "12:34"},
                      FormatCase{"@P<<<#P", "5", "   5"}, FormatCase{"@P<<<#P", "1005", "1005"},
                      FormatCase{"@P<<#P", "0", "  0"}, FormatCase{"@P<#<#P", "0", " 000"}, FormatCase{"@P##P", "12345", "45"},
                      FormatCase{"@P###PB", "0", "   "}, FormatCase{"@P###P", "-42", "042"},
                      FormatCase{"@P\xC2\xA3##P", "7", "\xC2\xA3" "07"},
                      FormatCase{"@PP", "5", ""}, FormatCase{"@P##P", "1e300", "00"}));

INSTANTIATE_TEST_SUITE_P(
    KeyIn, FormatTable,
    ::testing::Values(FormatCase{"@K(###)###-####K", "3057854555", "(305)785-4555"},
                      FormatCase{"@K^^-##K", "ab12", "ab-12"},
                      FormatCase{"@K###-##|-####K", "12345", "123-45"},
                      FormatCase{"@K###-##|-####K", "123456789", "123-45-6789"},
                      FormatCase{"@K(###)###K", "305", "(305)   "},
                      FormatCase{"@K\\###K", "12", "#12"}, FormatCase{"@K##K", "12345", "12"},
                      FormatCase{"@K##KB", "0", "  "}, FormatCase{"@K##KB", "", "  "},
                      FormatCase{"@k##Kk", "12", "12K"}));

TEST(Format, BlankWhenZeroKeepsTheWidth) {
  EXPECT_EQ(Format("0", "@N~kr~12`2B"), std::string(14, ' '));
  EXPECT_EQ(Format("0", "@D4B"), std::string(18, ' '));
}

class InvalidPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidPicture, IsRejectedByFormatAndDeformat) {
  EXPECT_FALSE(Format("123", GetParam()).has_value()) << GetParam();
  EXPECT_FALSE(Deformat("123", GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Rejected, InvalidPicture,
    ::testing::Values("@", "N9", "@X9", "@N", "@N0", "@N-", "@N9x", "@N(9", "@N9)",
                      "@N-(9)", "@N-9-", "@N9.2.3", "@N~kr9", "@N9`", "@N9v", "@N99999999",
                      "@N4096", "@N9BB", "@E", "@E9", "@E9.", "@E9x1", "@E_9.1", "@E99999.1",
                      "@S", "@S0", "@S5x", "@S99999999999999999999999", "@D", "@D0", "@D19",
                      "@D2x", "@D2>100", "@D2--", "@D2.-", "@D2<>", "@D2>5<", "@T", "@T9", "@T0", "@T1x", "@T1.-", "@T1<", "@P###",
                      "@P###p", "@P###PX", "@K###", "@K##\\K", "@K##Kx", "@\xC3\xA9"));

TEST(Format, NeedsAPicture) {
  EXPECT_FALSE(Format("1", "").has_value());
  EXPECT_FALSE(Format("1", "   ").has_value());
}

TEST(Format, TheLargestWidthIsAccepted) {
  EXPECT_EQ(Format("1", "@N4095")->size(), 4095u);
  EXPECT_EQ(Format("x", "@S4095")->size(), 4095u);
  EXPECT_EQ(Format("1", "@E4095.1")->size(), 4095u);
}

}  // namespace
}  // namespace kwimp::pictures
