#include "playback/pictures/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace kwimp::pictures {
namespace {

struct TextCase {
  const char* text;
  double number;
};

class TextToNumberTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToNumberTest, ReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(TextToNumber(GetParam().text), GetParam().number) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Rule, TextToNumberTest,
                         ::testing::Values(TextCase{"42", 42}, TextCase{" 42 ", 42},
                                           TextCase{"-12.5", -12.5}, TextCase{"+7", 7},
                                           TextCase{"12abc", 12}, TextCase{"abc", 0},
                                           TextCase{"", 0}, TextCase{"$5", 0},
                                           TextCase{"1,234", 1}, TextCase{"0FFH", 0},
                                           TextCase{".5", 0.5}, TextCase{"5.", 5},
                                           TextCase{"1.2.3", 1.2}, TextCase{"-", 0},
                                           TextCase{"-.", 0}, TextCase{"1.5e3", 1500},
                                           TextCase{"7E-3", 0.007}, TextCase{"2e", 2},
                                           TextCase{"2e+", 2}, TextCase{"3e2x", 300},
                                           TextCase{"- 5", 0}, TextCase{"\t8", 8}));

TEST(TextToNumber, OutOfRangeBecomesLargestOrZero) {
  EXPECT_EQ(TextToNumber("1e999"), DBL_MAX);
  EXPECT_EQ(TextToNumber("-1e999"), -DBL_MAX);
  EXPECT_EQ(TextToNumber("1e-999"), 0.0);
  EXPECT_EQ(TextToNumber("0.0000001e-99999999999"), 0.0);
  EXPECT_EQ(TextToNumber(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(TextToNumber("1e99999999999999999999"), DBL_MAX);
}

struct NumberCase {
  double number;
  const char* text;
};

class NumberToTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberToTextTest, WritesTheCanonicalForm) {
  EXPECT_EQ(NumberToText(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, NumberToTextTest,
    ::testing::Values(NumberCase{3, "3"}, NumberCase{-12, "-12"},
                      NumberCase{3057854555.0, "3057854555"}, NumberCase{-0.0, "0"},
                      NumberCase{0, "0"}, NumberCase{3.5, "3.5"}, NumberCase{0.5, ".5"},
                      NumberCase{-0.25, "-.25"}, NumberCase{1.0 / 3, ".333333333333333"},
                      NumberCase{std::sqrt(2.0), "1.4142135623731"},
                      NumberCase{0.1 + 0.2, ".3"}, NumberCase{1e20, "100000000000000000000"},
                      NumberCase{1.5e-7, ".00000015"}, NumberCase{123456789012345678.0,
                                                                 "123456789012346000"},
                      NumberCase{0.999999999999999999, "1"}, NumberCase{-1500, "-1500"},
                      NumberCase{std::numeric_limits<double>::quiet_NaN(), "0"}));

TEST(NumberToText, InfinityIsTheLargestDoubleWithoutExponent) {
  const std::string text = NumberToText(std::numeric_limits<double>::infinity());
  EXPECT_EQ(text.size(), 309u);
  EXPECT_EQ(text.substr(0, 15), "179769313486232");
  EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(NumberToText(-std::numeric_limits<double>::infinity())[0], '-');
}

TEST(NumberToText, TinyValuesStayInFixedNotation) {
  const std::string text = NumberToText(5e-324);
  EXPECT_EQ(text, "." + std::string(323, '0') + "494065645841247");
  EXPECT_EQ(NumberToText(TextToNumber(text)), text);
}

struct RoundCase {
  double value;
  int places;
  const char* integer;
  const char* fraction;
};

class RoundToPlacesTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToPlacesTest, RoundsHalvesAwayFromZeroOnTheShownDigits) {
  const RoundCase& c = GetParam();
  const Decimal d = RoundToPlaces(ToDecimal(c.value), c.places);
  EXPECT_EQ(IntegerDigits(d), c.integer);
  EXPECT_EQ(FractionDigits(d, c.places), c.fraction);
}

INSTANTIATE_TEST_SUITE_P(Places, RoundToPlacesTest,
                         ::testing::Values(RoundCase{2.345, 2, "2", "35"},
                                           RoundCase{-2.345, 2, "2", "35"},
                                           RoundCase{0.5, 0, "1", ""},
                                           RoundCase{0.49, 0, "0", ""},
                                           RoundCase{9.995, 2, "10", "00"},
                                           RoundCase{999.9, 0, "1000", ""},
                                           RoundCase{0.004, 2, "0", "00"},
                                           RoundCase{4550000, 0, "4550000", ""},
                                           RoundCase{0.000001, 3, "0", "000"},
                                           RoundCase{1e18, 1, "1000000000000000000", "0"}));

TEST(RoundToDigits, CarriesIntoANewLeadingDigit) {
  const Decimal d = RoundToDigits(ToDecimal(99.96), 3);
  EXPECT_EQ(d.digits, "1");
  EXPECT_EQ(d.exponent, 3);
  EXPECT_TRUE(IsZero(RoundToPlaces(ToDecimal(0.0004), 3)));
}

}  // namespace
}  // namespace kwimp::pictures
