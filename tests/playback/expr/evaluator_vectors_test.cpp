// What the expression language and its built-in functions give: each row is one
// complete expression and the text it must give.
#include <gtest/gtest.h>

#include <string>

#include "playback/expr/evaluator.h"

namespace kwimp::expr {
namespace {

struct Vector {
  const char* expression;
  const char* result;
};

void PrintTo(const Vector& v, std::ostream* os) { *os << v.expression; }

class Vectors : public ::testing::TestWithParam<Vector> {
 protected:
  Evaluator evaluator_;
};

TEST_P(Vectors, GiveTheirResult) {
  const Result r = evaluator_.Evaluate(GetParam().expression);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.value, GetParam().result);
  EXPECT_EQ(r.reason, "");
}

const Vector kArithmetic[] = {
    {"1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"10 - 4 - 3", "3"},
    {"100 / 10 / 5", "2"},
    {"2 ^ 3 ^ 2", "64"},
    {"-2 ^ 2", "4"},
    {"2 ^ -1", ".5"},
    {"2 ^ 10", "1024"},
    {"2 ^ 0.5", "1.4142135623731"},
    {"(-8) ^ 0.5", "0"},
    {"0 ^ -1", "0"},
    {"7 / 2", "3.5"},
    {"6 / 3", "2"},
    {"1 / 3", ".333333333333333"},
    {"1 / 4", ".25"},
    {"0.1 + 0.2", ".3"},
    {"-1 / 4", "-.25"},
    {"7 % 3", "1"},
    {"-7 % 3", "-1"},
    {"7.5 % 2", "1.5"},
    {"5 / 0", "0"},
    {"5 % 0", "0"},
    {"+5", "5"},
    {"- -5", "5"},
    {"-0", "0"},
    {"3057854555 * 10", "30578545550"},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, Vectors, ::testing::ValuesIn(kArithmetic));

const Vector kConcatenation[] = {
    {"1 + 2 & 3", "33"},
    {"'A' & 1 + 2", "A3"},
    {"'A' & 'B' = 'AB'", "1"},
    {"305 & 7854555", "3057854555"},
    {"(10 + 5) * 2 & ' items'", "30 items"},
    {"'Total: ' & 1/4", "Total: .25"},
    {"(1 & 2) + 1", "13"},
    {"'It''s'", "It's"},
    {"''", ""},
    {"''''", "'"},
    {"'{' & '}'", "{}"},
    {"'Press <Enter>'", "Press <Enter>"},
    {"'a  ' & 'b'", "a  b"},
};
INSTANTIATE_TEST_SUITE_P(Concatenation, Vectors, ::testing::ValuesIn(kConcatenation));

const Vector kComparisons[] = {
    {"5 > 3", "1"},
    {"5 < 3", "0"},
    {"3 <> 4", "1"},
    {"3 ~= 3", "0"},
    {"3 NOT = 4", "1"},
    {"3 not   = 3", "0"},
    {"3 =< 3", "1"},
    {"3 <= 2", "0"},
    {"4 => 5", "0"},
    {"4 >= 4", "1"},
    {"4 ~< 5", "0"},
    {"4 ~> 5", "1"},
    {"4 NOT > 5", "1"},
    {"4 NOT < 5", "0"},
    {"1 < 2 < 3", "1"},
    {"3 > 2 > 1", "0"},
    {"'abc' < 'abd'", "1"},
    {"'ABC' = 'abc'", "0"},
    {"'A' = 'A   '", "1"},
    {"' A' = 'A'", "0"},
    {"'Z' < 'a'", "1"},
    {"'A' < 'A!'", "1"},
    {"'5' = 5", "1"},
    {"'5' = '5.0'", "0"},
    {"'10' < '9'", "1"},
    {"10 < '9'", "0"},
    {"'abc' = 0", "1"},
    {"0.1 + 0.2 = 0.3", "1"},
    {"1 / 3 * 3 = 1", "1"},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, Vectors, ::testing::ValuesIn(kComparisons));

const Vector kConversions[] = {
    {"'12abc' + 1", "13"},
    {"'abc' + 1", "1"},
    {"'3' + '4'", "7"},
    {"'3' & '4'", "34"},
    {"' 42 ' * 2", "84"},
    {"'1,234' + 0", "1"},
    {"'0FFH' + 0", "0"},
    {"'-12.5' - 1", "-13.5"},
};
INSTANTIATE_TEST_SUITE_P(Conversions, Vectors, ::testing::ValuesIn(kConversions));

const Vector kBoolean[] = {
    {"NOT 1 = 2", "1"},
    {"~0 + 1", "0"},
    {"NOT 0", "1"},
    {"NOT ''", "1"},
    {"NOT '   '", "1"},
    {"NOT '0'", "0"},
    {"NOT 'x'", "0"},
    {"~~5", "1"},
    {"1 AND 0", "0"},
    {"1 OR 0", "1"},
    {"1 XOR 1", "0"},
    {"0 XOR 1", "1"},
    {"1 OR 0 AND 0", "1"},
    {"NOT 0 AND 0", "0"},
    {"'x' AND 2", "1"},
    {"1 and 1 Or 0", "1"},
};
INSTANTIATE_TEST_SUITE_P(Boolean, Vectors, ::testing::ValuesIn(kBoolean));

const Vector kConstants[] = {
    {"0FFH", "255"},
    {"1FFBh", "8187"},
    {"0CD1F74FH", "215086927"},
    {"1BH", "27"},
    {"1011b", "11"},
    {"1000110B", "70"},
    {"3403o", "1795"},
    {"7041312O", "1852106"},
    {"-1FFBh", "-8187"},
    {"1.5e3", "1500"},
    {"7E-3", ".007"},
    {"2e+2", "200"},
    {".5", ".5"},
    {"1.", "1"},
    {"76.346", "76.346"},
    {" \t1\r\n+\n1 ", "2"},
};
INSTANTIATE_TEST_SUITE_P(Constants, Vectors, ::testing::ValuesIn(kConstants));

const Vector kMath[] = {
    {"ABS(-2.5)", "2.5"},
    {"ABS('-7')", "7"},
    {"INT(-5.9)", "-5"},
    {"INT('5.9')", "5"},
    {"INT(4.35 * 100)", "435"},
    {"ROUND(45.2051,.01)", "45.21"},
    {"ROUND(-2.5,1)", "-3"},
    {"ROUND(1234.5678,.55)", "1234.6"},
    {"ROUND(1234.5678,155)", "1200"},
    {"ROUND(1234.5678,1)", "1235"},
    {"ROUND(1250,100)", "1300"},
    {"ROUND(2.675,.01)", "2.68"},
    {"ROUND(12.3,0)", "12.3"},
    {"ROUND(12.3,-1)", "12.3"},
    {"ROUND(0.0015,0.001)", ".002"},
    {"SQRT(16)", "4"},
    {"SQRT(2)", "1.4142135623731"},
    {"SQRT(0.25)", ".5"},
    {"SQRT(-4)", "0"},
    {"LOG10(1000)", "3"},
    {"LOG10(0.01)", "-2"},
    {"LOG10(0)", "0"},
    {"LOG10(2)", ".301029995663981"},
    {"LOGE(1)", "0"},
    {"LOGE(10)", "2.30258509299405"},
    {"LOGE(-1)", "0"},
    {"COS(0)", "1"},
    {"COS(3.14159265358979)", "-1"},
    {"SIN(0)", "0"},
    {"SIN(.5)", ".479425538604203"},
    {"TAN(0)", "0"},
    {"ATAN(1)", ".785398163397448"},
    {"ACOS(1)", "0"},
    {"ACOS(0)", "1.5707963267949"},
    {"ACOS(.5)", "1.0471975511966"},
    {"ACOS(2)", "0"},
    {"ASIN(1)", "1.5707963267949"},
    {"ASIN(.5)", ".523598775598299"},
    {"ASIN(-1.5)", "0"},
    {"BAND(12,10)", "8"},
    {"BAND(0FFH,0F0H)", "240"},
    {"BAND(-1,255)", "255"},
    {"BOR(12,10)", "14"},
    {"BXOR(12,10)", "6"},
    {"BXOR(255,15)", "240"},
    {"BAND(4294967297,3)", "1"},
    {"BSHIFT(1,4)", "16"},
    {"BSHIFT(256,-4)", "16"},
    {"BSHIFT(5,-1)", "2"},
    {"BSHIFT(-16,-2)", "-4"},
    {"BSHIFT(1,31)", "-2147483648"},
    {"BSHIFT(1,32)", "0"},
    {"BSHIFT(-1,-40)", "-1"},
    {"INRANGE(5,1,10)", "1"},
    {"INRANGE(10,1,10)", "1"},
    {"INRANGE(0,1,10)", "0"},
    {"INRANGE(5.5,5,6)", "1"},
    {"INRANGE(5,10,1)", "0"},
    {"RANDOM(5,5)", "5"},
    {"RANDOM(7.9,7.2)", "7"},
};
INSTANTIATE_TEST_SUITE_P(Math, Vectors, ::testing::ValuesIn(kMath));

const Vector kStrings[] = {
    {"UPPER('abc')", "ABC"},
    {"UPPER('MixEd 123')", "MIXED 123"},
    {"LOWER('ABC')", "abc"},
    {"LOWER('MixEd 123')", "mixed 123"},
    {"CLIP('abc   ')", "abc"},
    {"CLIP('  abc  ')", "  abc"},
    {"LEN('abc   ')", "6"},
    {"LEN(CLIP('abc   '))", "3"},
    {"LEN('')", "0"},
    {"LEN(123)", "3"},
    {"LEN(1/4)", "3"},
    {"LEFT('   abc')", "abc   "},
    {"LEFT('  abc',4)", "abc "},
    {"LEFT('abc',5)", "abc  "},
    {"LEFT('abcdef',3)", "abc"},
    {"RIGHT('abc   ')", "   abc"},
    {"RIGHT('abc',6)", "   abc"},
    {"RIGHT('  abc  ')", "    abc"},
    {"RIGHT('abcdef',3)", "def"},
    {"CENTER('abc',7)", "  abc  "},
    {"CENTER('abc',6)", " abc  "},
    {"CENTER('  abc  ')", "  abc  "},
    {"CENTER('ab',5)", " ab  "},
    {"CENTER('abcdef',3)", "abc"},
    {"ALL('-',5)", "-----"},
    {"ALL('ab',5)", "ababa"},
    {"ALL('123',7)", "1231231"},
    {"LEN(ALL('x'))", "255"},
    {"ALL('',3)", "   "},
    {"ALL('x',0)", ""},
    {"ALL('x',-3)", ""},
    {"SUB('ABCDEFGHI',4,3)", "DEF"},
    {"SUB('ABCDEFGHI',-3,3)", "GHI"},
    {"SUB('ABCDEFGHI',-3,2)", "GH"},
    {"SUB('ABCDEFGHI',8,5)", "HI"},
    {"SUB('ABCDEFGHI',0,2)", "AB"},
    {"SUB('ABC',5,2)", ""},
    {"SUB('ABC',2,0)", ""},
    {"SUB('ABC',-5,3)", "A"},
    {"SUB('ABC',-9,3)", ""},
    {"INSTRING('CD','ABCDEF')", "2"},
    {"INSTRING('DE','ABCDEF')", "0"},
    {"INSTRING('DE','ABCDEF',1)", "4"},
    {"INSTRING('a','banana',1,3)", "4"},
    {"INSTRING('an','banana',-1,6)", "4"},
    {"INSTRING('an','banana',-1)", "4"},
    {"INSTRING('CC','AABBCCDD',2)", "3"},
    {"INSTRING('c','abcabc',3,6)", "2"},
    {"INSTRING('a','banana',-2)", "3"},
    {"INSTRING('','abc',1)", "0"},
    {"INSTRING('a','abc',1,9)", "0"},
    {"INSTRING('a','abc',0)", "0"},
    {"INSTRING('A','abc',1)", "0"},
    {"CHR(65)", "A"},
    {"CHR(97)", "a"},
    {"CHR(48)", "0"},
    {"CHR(321)", "A"},
    {"VAL('A')", "65"},
    {"VAL('abc')", "97"},
    {"VAL(' ')", "32"},
    {"VAL('')", "0"},
    {"NUMERIC('123')", "1"},
    {"NUMERIC('-12.5')", "1"},
    {"NUMERIC('  12  ')", "1"},
    {"NUMERIC('12a')", "0"},
    {"NUMERIC('1,234')", "0"},
    {"NUMERIC('1.2.3')", "0"},
    {"NUMERIC('')", "0"},
    {"NUMERIC('-')", "0"},
    {"NUMERIC('1e5')", "0"},
    {"INLIST('b','a','b','c')", "2"},
    {"INLIST('B','a','b','c')", "0"},
    {"INLIST('x','a','b')", "0"},
    {"INLIST(2,1,2,3)", "2"},
    {"INLIST('a  ','a')", "1"},
    {"INLIST('','a',,'b')", "2"},
};
INSTANTIATE_TEST_SUITE_P(Strings, Vectors, ::testing::ValuesIn(kStrings));

const Vector kChoose[] = {
    {"CHOOSE(2,'a','b','c')", "b"},
    {"CHOOSE(5,'a','b','c')", "c"},
    {"CHOOSE(0,'a','b','c')", "c"},
    {"CHOOSE(-1,'a','b','c')", "c"},
    {"CHOOSE(2.9,'a','b','c')", "b"},
    {"CHOOSE(1 = 2,'yes','no')", "no"},
    {"CHOOSE((1 = 1),'yes','no')", "yes"},
    {"CHOOSE(NOT 0,'yes','no')", "yes"},
    {"CHOOSE(2 > 1,'a','b')", "a"},
    {"CHOOSE(2,'a','b')", "b"},
    {"CHOOSE(5 > 3)", "1"},
    {"CHOOSE('')", "0"},
    {"CHOOSE(2,10,20,30) + 1", "21"},
    // The result is a string when any value is one, which makes the comparison a string one.
    {"CHOOSE(1,5,'x') = '5.0'", "0"},
    {"CHOOSE(1,5,6) = '5.0'", "1"},
};
INSTANTIATE_TEST_SUITE_P(Choose, Vectors, ::testing::ValuesIn(kChoose));

const Vector kDates[] = {
    {"DATE(1,1,2000)", "72687"},
    {"DATE(3,22,1999)", "72402"},
    {"DATE(13,1,1999)", "72687"},
    {"DATE(3,0,2000)", "72746"},
    {"DATE(12,32,1999)", "72687"},
    {"DATE(0,1,2007)", "-1"},
    {"DATE(1,1,1000000000)", "0"},
    {"DAY(72402)", "22"},
    {"DAY(DATE(3,0,2024))", "29"},
    {"DAY(2994626)", "31"},
    {"DAY(0)", "0"},
    {"MONTH(72402)", "3"},
    {"MONTH(81631)", "6"},
    {"YEAR(72402)", "1999"},
    {"YEAR(4)", "1801"},
    {"YEAR(81631)", "2024"},
    {"YEAR(-5)", "0"},
    {"DATE(1,1,2000) % 7", "6"},
    {"AGE(72402,72432)", "30 DAYS"},
    {"AGE(72402,72463)", "2 MOS"},
    {"AGE(72402,DATE(3,22,2001))", "2 YRS"},
    {"AGE(72402,DATE(3,21,2001))", "23 MOS"},
    {"AGE(58015,81631)", "64 YRS"},
    {"AGE(72407,72402)", "-5 DAYS"},
};
INSTANTIATE_TEST_SUITE_P(Dates, Vectors, ::testing::ValuesIn(kDates));

// Pictures through the evaluator: mostly to see that bare pictures are read as one token even
// where they hold operator characters.
const Vector kPictures[] = {
    {"FORMAT(72402,@D02)", "03/22/1999"},
    {"format(72402,'@D02')", "03/22/1999"},
    {"FORMAT(72402,@D08-)", "22-MAR-1999"},
    {"FORMAT(4550000,@N9)", "4,550,000"},
    {"FORMAT(45000,@N*9)", "***45,000"},
    {"CLIP(LEFT(FORMAT(4550.75,@N9.`2)))", "4.550,75"},
    {"CLIP(LEFT(FORMAT(-2347.25,@N(10.2))))", "(2,347.25)"},
    {"CLIP(LEFT(FORMAT(2347.25,@N$9.2)))", "$2,347.25"},
    {"FORMAT(-1967865,@E12.1)", "-1.9679E+006"},
    {"FORMAT(3057854555,@P(###)###-####P)", "(305)785-4555"},
    {"FORMAT(506,@P<#' <#\"P)", " 5'  6\""},
    {"FORMAT('abc',@S5) & '|'", "abc  |"},
    {"DEFORMAT('$1,234.56')", "1234.56"},
    {"DEFORMAT('(305)785-4555',@P(###)###-####P)", "3057854555"},
    {"DEFORMAT('03/22/1999',@D2)", "72402"},
    {"DEFORMAT('11:22:33',@T4)", "4095301"},
    {"FORMAT(DATE(1+MONTH(72402),1,YEAR(72402))-1,@D8)", "31 MAR 1999"},
    {"SUB(FORMAT(81631,@D012),1,4)", "2024"},
    {"UPPER(SUB('hello world',1,1)) & SUB('hello world',2,10)", "Hello world"},
    {"CLIP(LEFT(FORMAT(1234.5,@N10.2))) & ' EUR'", "1,234.50 EUR"},
};
INSTANTIATE_TEST_SUITE_P(Pictures, Vectors, ::testing::ValuesIn(kPictures));

}  // namespace
}  // namespace kwimp::expr
