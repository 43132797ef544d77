#include "playback/stroke/expand_braces.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "scripted_evaluation.h"

namespace kwimp::stroke {
namespace {

struct ExpandCase {
  const char* text;
  const char* expanded;
};

class ExpandBracesTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandBracesTest, Expands) {
  const Evaluate evaluate = testing::ScriptedEvaluation(
      {{"PARM1", "Cust"}, {"'{'", "{"}, {"ME", "Bob   "}, {"EMPTY", ""}});
  EXPECT_EQ(ExpandBraces(GetParam().text, evaluate), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandBracesTest,
    ::testing::Values(
        ExpandCase{"Open {PARM1}{ENTER}", "Open Cust"},  // a key name is no expression
        ExpandCase{"{WAIT:50}", ""},
        ExpandCase{"{'{'}", "{"},
        ExpandCase{"a {ME} b  ", "a Bob b"},            // values and the text lose trailing blanks
        ExpandCase{"{PARM1}  {PARM1}", "Cust  Cust"},   // blanks between tokens stay, as typed
        ExpandCase{"{ME} {ME}", "Bob Bob"},
        ExpandCase{"  {PARM1}", "  Cust"},              // so do blanks before the first token
        ExpandCase{"{PARM1} {ENTER} {PARM1}", "Cust  Cust"},
        ExpandCase{"{PARM1}   ", "Cust"},               // trailing blanks at the end still go
        ExpandCase{"{PARM1}   {ENTER}", "Cust"},
        ExpandCase{"x{EMPTY} y", "x y"},
        ExpandCase{"x {no close  ", "x no close"},      // the rest after a lone "{" stays
        ExpandCase{"a}b}", "a}b}"},
        ExpandCase{"{{PARM1}}", "}"},                   // "{PARM1" fails, the last "}" is text
        ExpandCase{"", ""},
        ExpandCase{"   ", ""},
        ExpandCase{"{", ""},
        ExpandCase{"line 1\r\n  {PARM1}\r\n", "line 1\r\n  Cust\r\n"}));

TEST(ExpandBraces, ResultIsCutAt4095Characters) {
  const Evaluate none = testing::ScriptedEvaluation({});
  const std::string wide = std::string(3000, 'a') + "{x}" + std::string(3000, 'b');
  EXPECT_EQ(ExpandBraces(wide, none), std::string(3000, 'a') + std::string(1095, 'b'));
  std::string umlauts;
  for (int i = 0; i < 5000; ++i) umlauts += "ä";
  const std::string cut = ExpandBraces(umlauts, none);
  EXPECT_EQ(text::CharCount(cut), 4095u);
  EXPECT_EQ(cut.size(), 2u * 4095u);
}

// A full result ends the expansion: later tokens are not evaluated, so a long text of wide
// values costs one value's worth of memory, not the sum of them all.
TEST(ExpandBraces, StopsEvaluatingOnceTheResultIsFull) {
  int evaluations = 0;
  const Evaluate wide = [&](std::string_view) {
    ++evaluations;
    return expr::Result{true, std::string(65535, 'a'), ""};
  };
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "{ALL('a',65535)}";
  EXPECT_EQ(ExpandBraces(many, wide), std::string(4095, 'a'));
  EXPECT_EQ(evaluations, 1);

  evaluations = 0;
  const std::string text = std::string(4094, 'x') + "{A}{B}{C}";
  EXPECT_EQ(ExpandBraces(text, wide), std::string(4094, 'x') + "a");
  EXPECT_EQ(evaluations, 1);
  evaluations = 0;
  EXPECT_EQ(ExpandBraces(std::string(4095, 'x') + "{A}{B}", wide), std::string(4095, 'x'));
  EXPECT_EQ(evaluations, 0);
}

}  // namespace
}  // namespace kwimp::stroke
