#include "playback/stroke/playback_step.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/fake/recording_keyboard.h"
#include "scripted_evaluation.h"

namespace kwimp::stroke {
namespace {

// Actions as one line: [text] for InjectText (\r shown as \r), <code> for InjectKey and (n) for a
// pause between two steps.
std::string Shown(const fake::KeyboardAction& action) {
  if (const auto* key = std::get_if<fake::KeyAction>(&action)) return "<" + std::to_string(key->code) + ">";
  std::string out = "[";
  for (char c : std::get<fake::TextAction>(action).text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out + "]";
}

class PlaybackStepTest : public ::testing::Test {
 protected:
  PlaybackStepTest() {
    keys_.Add("ENTER", 13);
    keys_.Add("BSKEY", 8);
  }

  // Runs every step of the entry, as the playback timer would.
  std::string Play(std::string entry) {
    std::string shown;
    for (int steps = 0; steps < 100; ++steps) {
      keyboard_.actions.clear();
      const StepOutcome outcome = PlaybackStep(entry, evaluate_, keys_, keyboard_);
      for (const auto& a : keyboard_.actions) shown += Shown(a);
      if (outcome.finished) return shown;
      shown += "(" + std::to_string(outcome.pause) + ")";
    }
    ADD_FAILURE() << "playback does not end";
    return shown;
  }

  Evaluate evaluate_ = testing::ScriptedEvaluation({
      {"PARM1", "Cust"}, {"PARM2", "2"}, {"13", "13"}, {"13 ", "13"}, {"'{'", "{"}, {"BIG", std::string(3000, 'x')},
  });
  KeyCodeTable keys_;
  fake::RecordingKeyboard keyboard_;
};

struct StepCase {
  const char* name;
  const char* text;
  const char* played;
};

class PlaybackCases : public PlaybackStepTest, public ::testing::WithParamInterface<StepCase> {};

std::string CaseName(const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; }

TEST_P(PlaybackCases, TypesPressesAndPauses) { EXPECT_EQ(Play(GetParam().text), GetParam().played); }

INSTANTIATE_TEST_SUITE_P(
    Tokens, PlaybackCases,
    ::testing::Values(
        StepCase{"ValueThenKey", "Open {PARM1}{ENTER}", "[Open ][Cust]<13>"},
        StepCase{"RepeatCount", "{ENTER:3}", "<13><13><13>"},
        StepCase{"KeyNameIgnoresCase", "{enter}", "<13>"},
        StepCase{"NumericCode", "{13}", "<13>"},
        StepCase{"NumericCodeWithBlank", "{13 }", "<13>"},
        StepCase{"NumericCodeRepeated", "{13:2}", "<13><13>"},
        StepCase{"DigitsNotAWholeNumber", "{13a5}", "[{13a5}]"},
        StepCase{"UnknownName", "{NOSUCHKEY}", "[{NOSUCHKEY}]"},
        StepCase{"UnknownNameLosesItsCount", "{NOSUCH:3}", "[{NOSUCH}]"},
        StepCase{"ValueEqualToItsDigits", "{PARM2}", "[{PARM2}]"},
        StepCase{"ZeroCountKeepsColon", "{ENTER:0}", "[{ENTER:0}]"},
        StepCase{"WordCountKeepsColon", "{ENTER:x}", "[{ENTER:x}]"},
        StepCase{"BraceValue", "{'{'}", "[{]"},
        StepCase{"CloseBraceIsText", "a}b", "[a}b]"},
        StepCase{"BracesGalore", "{{{}}}", "[{{{}][}}]"},
        StepCase{"KeyTokenCutAt20", "{ABCDEFGHIJKLMNOPQRSTUVWXYZ}", "[{ABCDEFGHIJKLMNOPQRST}]"},
        StepCase{"OpenBraceWithoutClose", "ab{cd\r\nef", "[ab][cd \\r][ef]"},
        StepCase{"BlanksBetweenTokensAreTyped", "{PARM1} {PARM1}", "[Cust][ ][Cust]"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Lines, PlaybackCases,
    ::testing::Values(
        StepCase{"Empty", "", ""},
        StepCase{"Blank", "   ", ""},
        StepCase{"NoFinalLineBreakNoEnter", "x", "[x]"},
        StepCase{"FinalLineBreakGivesEnter", "x\r\n", "[x \\r]"},
        StepCase{"LoneLineFeedEndsALine", "a\nb", "[a \\r][b]"},
        StepCase{"LineFeedsAreIndentedLikeCrLf", "  IF x\n    y\n  END", "[IF x \\r][  y \\r]<8><8>[END]"},
        StepCase{"LoneCarriageReturnsEndLines", "  IF x\r    y\r  END", "[IF x\\r][  y\\r]<8><8>[END]"},
        StepCase{"MixedLineEnds", "a\r\n  b\n\nc\n", "[a \\r][  b \\r]<8><8>[ \\r]<8>[c \\r]"},
        StepCase{"CommonIndentationAndBackspaces", "  IF x\r\n    y\r\n  END",
                 "[IF x \\r][  y \\r]<8><8>[END]"},
        StepCase{"TabsAreNoCommonIndentation", "  a\r\n\tb\r\n  c", "[a \\r][\tb \\r][c]"},
        StepCase{"EmptyLineIsIndentedByItsBlank", "a\r\n  b\r\n\r\nc", "[a \\r][  b \\r]<8><8>[ \\r]<8>[c]"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Pauses, PlaybackCases,
    ::testing::Values(
        StepCase{"PauseAtTheEnd", "ab{WAIT:50}", "[ab](50)"},
        StepCase{"PauseCaseInsensitive", "{wait:7}x", "(7)[x]"},
        StepCase{"RemainderIsANewText", "  a{WAIT:10}  b\r\n    c\r\n  d", "[a](10)[b \\r][  c \\r]<8><8>[d]"},
        StepCase{"ZeroIsNoPause", "a{WAIT:0}b", "[a][b]"},
        StepCase{"NegativeIsNoPause", "a{WAIT:-5}b", "[a][b]"},
        StepCase{"MissingNumberIsNoPause", "a{WAIT:}b", "[a][b]"}),
    CaseName);

TEST_F(PlaybackStepTest, PauseLeavesTheRestWithoutTheAddedLineEnd) {
  std::string entry = "a{WAIT:10}b\r\nc";
  const StepOutcome outcome = PlaybackStep(entry, evaluate_, keys_, keyboard_);
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.pause, 10);
  EXPECT_EQ(entry, "b \rc");

  entry = "{WAIT:50}";
  EXPECT_FALSE(PlaybackStep(entry, evaluate_, keys_, keyboard_).finished);
  EXPECT_EQ(entry, "");
  EXPECT_TRUE(PlaybackStep(entry, evaluate_, keys_, keyboard_).finished);
}

TEST_F(PlaybackStepTest, MissingBackspaceKeyTypesTheTokens) {
  KeyCodeTable onlyEnter;
  onlyEnter.Add("ENTER", 13);
  keys_ = onlyEnter;
  EXPECT_EQ(Play("a\r\n  b\r\nc{ENTER}"), "[a \\r][  b \\r][{BSKEY}][{BSKEY}][c]<13>");
}

TEST_F(PlaybackStepTest, LongValuesAndCountsAreBounded) {
  EXPECT_EQ(Play("{BIG}"), "[" + std::string(kPlaybackWidth, 'x') + "]");
  keyboard_.actions.clear();
  std::string entry = "{ENTER:100000}";
  PlaybackStep(entry, evaluate_, keys_, keyboard_);
  EXPECT_EQ(keyboard_.actions.size(), static_cast<std::size_t>(kMaxRepeat));
}

TEST(PlaybackText, JoinsPrefixStrokesAndSuffixAndCuts) {
  EXPECT_EQ(PlaybackText("{HOMEKEY}", "abc  ", "{WAIT:50}"), "{HOMEKEY}abc{WAIT:50}");
  EXPECT_EQ(PlaybackText("", "", ""), "");
  const std::string joined = PlaybackText(std::string(200, 'p'), std::string(2000, 's'), "{WAIT:50}");
  EXPECT_EQ(joined, std::string(kModifierWidth, 'p') + std::string(kPlaybackWidth - kModifierWidth, 's'));
}

}  // namespace
}  // namespace kwimp::stroke
