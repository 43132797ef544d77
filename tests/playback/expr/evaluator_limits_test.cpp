// Any input either evaluates or fails with a reason: no crash, no hang, no unbounded growth.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "playback/expr/evaluator.h"
#include "playback/expr/parser.h"
#include "playback/expr/value.h"

namespace kwimp::expr {
namespace {

std::string Repeat(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

class Limits : public ::testing::Test {
 protected:
  Evaluator evaluator_;
};

TEST_F(Limits, DeepNestingFailsInsteadOfExhaustingTheStack) {
  for (const std::string& deep :
       {Repeat("(", 100000), Repeat("(", 5000) + "1" + Repeat(")", 5000), Repeat("-", 100000) + "1",
        Repeat("NOT ", 20000) + "1", "1" + Repeat(" + 1", 30000),
        Repeat("ABS(", 5000) + "1" + Repeat(")", 5000), Repeat("2 ^ ", 10000) + "1"}) {
    const Result r = evaluator_.Evaluate(deep);
    EXPECT_FALSE(r.ok) << deep.substr(0, 20);
    EXPECT_EQ(r.code, kIllegalExpression);
  }
}

TEST_F(Limits, ReasonableNestingStillEvaluates) {
  EXPECT_EQ(evaluator_.Evaluate(Repeat("(", 150) + "1" + Repeat(")", 150)).value, "1");
  EXPECT_EQ(evaluator_.Evaluate("1" + Repeat(" + 1", 300)).value, "301");
  EXPECT_EQ(evaluator_.Evaluate(Repeat("ABS(", 100) + "-1" + Repeat(")", 100)).value, "1");
}

TEST_F(Limits, StringsStopGrowingAtTheirLimit) {
  const auto max = std::to_string(kMaxTextChars);
  EXPECT_EQ(evaluator_.Evaluate("LEN(ALL('ab',1e12))").value, max);
  EXPECT_EQ(evaluator_.Evaluate("LEN(LEFT('a',99999999))").value, max);
  EXPECT_EQ(evaluator_.Evaluate("LEN(RIGHT('a',1e300))").value, max);
  EXPECT_EQ(evaluator_.Evaluate("LEN(CENTER('a',-1e300))").value, "0");
  EXPECT_EQ(evaluator_.Evaluate("LEN(ALL('x',65535) & ALL('y',65535))").value, max);
  EXPECT_EQ(evaluator_.Evaluate("SUB('abc',2,1e300)").value, "bc");
  EXPECT_EQ(evaluator_.Evaluate("SUB('abc',-1e300,5)").value, "");
  EXPECT_EQ(evaluator_.Evaluate("INSTRING('c','abc',1e300,1)").value, "0");
}

TEST_F(Limits, HugeNumbersEvaluateOrFailButNeverShowGarbage) {
  EXPECT_EQ(evaluator_.Evaluate("1e308 * 10").code, kIllegalExpression);
  EXPECT_EQ(evaluator_.Evaluate(Repeat("9", 400)).code, kIllegalExpression);
  EXPECT_EQ(evaluator_.Evaluate(Repeat("F", 300) + "H").code, kVariableNotFound);
  EXPECT_EQ(evaluator_.Evaluate("0" + Repeat("F", 300) + "H").code, kIllegalExpression);
  EXPECT_TRUE(evaluator_.Evaluate("BAND(1e300,-1e300)").ok);
  EXPECT_TRUE(evaluator_.Evaluate("BSHIFT(1,1e300) + BSHIFT(1,-1e300)").ok);
  EXPECT_TRUE(evaluator_.Evaluate("CHR(1e300) & DATE(1e300,-1e300,1e300) & DAY(1e300)").ok);
  EXPECT_TRUE(
      evaluator_.Evaluate("ROUND(1e300,1e-300) & ROUND(5,1e300) & RANDOM(-1e300,1e300)").ok);
  EXPECT_TRUE(evaluator_.Evaluate("AGE(-1e300,1e300) & INT(1e300) & CHOOSE(1e300,1,2)").ok);
}

TEST_F(Limits, EachTextIsCompiledOnceAndTheCacheStaysBounded) {
  for (int i = 0; i < 3; ++i) evaluator_.Evaluate("1 + 1");
  for (int i = 0; i < 3; ++i) evaluator_.Evaluate("1 +");  // a failure is kept as well
  EXPECT_EQ(evaluator_.CachedTexts(), 2u);
  for (int i = 0; i < 20000; ++i) evaluator_.Evaluate(std::to_string(i));
  EXPECT_LE(evaluator_.CachedTexts(), 5000u);
  EXPECT_EQ(evaluator_.Evaluate("19999 + 1").value, "20000");
}

TEST_F(Limits, OverlongTextsAreRefused) {
  const Result r = evaluator_.Evaluate("'" + std::string(kMaxExpressionBytes, 'x') + "'");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, kIllegalExpression);
}

// Random texts over the language's alphabet: every one either evaluates or fails with a reason,
// and the same text always gives the same outcome (the second time from the compiled cache).
TEST_F(Limits, RandomTextsAlwaysComeBackWithAnOutcome) {
  static const char* const kPieces[] = {
      "1", "0", ".5", "0FFH", "1e3", "1e308", "-1e308", "'a'", "''", "' b '", "'", "(", ")",
      ",", "+", "-", "*", "/", "%", "^", "&", "=", "<", ">", "<>", "~=", "~", "NOT", "NOT =",
      "AND", "OR", "XOR", " ", "@", "!", "@N(10.2)", "@P##P", "@D2", "X", "SUB(", "ALL(",
      "LEN(", "CHOOSE(", "CHOOSE()", "INSTRING(", "INLIST(", "CENTER(", "RIGHT(", "CHR(", "VAL(",
      "FORMAT(", "DEFORMAT(", "DATE(", "AGE(", "ROUND(", "BSHIFT("};
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(1, 24);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += kPieces[piece(random)];
    const Result first = evaluator_.Evaluate(text);
    EXPECT_EQ(first.ok, first.reason.empty()) << text;
    EXPECT_EQ(first.ok, first.code == 0) << text;
    if (!first.ok) {
      EXPECT_EQ(first.value, "") << text;
    }
    const Result again = evaluator_.Evaluate(text);
    EXPECT_EQ(again.ok, first.ok) << text;
    EXPECT_EQ(again.value, first.value) << text;
    EXPECT_EQ(again.reason, first.reason) << text;
  }
}

}  // namespace
}  // namespace kwimp::expr
