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
        ExpandCase{"{PARM1}  {PARM1}", "CustCust"},     // blanks between tokens are dropped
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

}  // namespace
}  // namespace kwimp::stroke
