#include "playback/stroke/playback_step.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/fake/recording_keyboard.h"
#include "platform/text.h"
#include "playback/stroke/playback_pieces.h"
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
  std::string Play(std::string text) {
    PlaybackPiece entry{std::move(text), false, std::nullopt};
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

  // Runs the pieces one after the other, each going on where the one before ended, as the
  // playback queue hands them over.
  std::string PlayPieces(std::vector<PlaybackPiece> pieces) {
    std::string shown;
    std::optional<LineState> carry;
    for (PlaybackPiece& piece : pieces) {
      piece.resume = carry;
      for (int steps = 0;; ++steps) {
        if (steps == 100) {
          ADD_FAILURE() << "playback does not end";
          return shown;
        }
        keyboard_.actions.clear();
        const StepOutcome outcome = PlaybackStep(piece, evaluate_, keys_, keyboard_);
        for (const auto& a : keyboard_.actions) shown += Shown(a);
        if (outcome.finished) {
          carry = outcome.end;
          break;
        }
        shown += "(" + std::to_string(outcome.pause) + ")";
      }
    }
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
        StepCase{"RestGoesOnWithTheLineState", "  a{WAIT:10}  b\r\n    c\r\n  d", "[a](10)[  b \\r][  c \\r]<8><8>[d]"},
        StepCase{"ZeroIsNoPause", "a{WAIT:0}b", "[a][b]"},
        StepCase{"NegativeIsNoPause", "a{WAIT:-5}b", "[a][b]"},
        StepCase{"MissingNumberIsNoPause", "a{WAIT:}b", "[a][b]"}),
    CaseName);

TEST_F(PlaybackStepTest, PauseLeavesTheRestWithoutTheAddedLineEnd) {
  PlaybackPiece entry{"a{WAIT:10}b\r\nc", false, std::nullopt};
  const StepOutcome outcome = PlaybackStep(entry, evaluate_, keys_, keyboard_);
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.pause, 10);
  EXPECT_EQ(entry.text, "b \rc");

  entry = {"{WAIT:50}", false, std::nullopt};
  EXPECT_FALSE(PlaybackStep(entry, evaluate_, keys_, keyboard_).finished);
  EXPECT_EQ(entry.text, "");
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
  PlaybackPiece entry{"{ENTER:100000}", false, std::nullopt};
  PlaybackStep(entry, evaluate_, keys_, keyboard_);
  EXPECT_EQ(keyboard_.actions.size(), static_cast<std::size_t>(kMaxRepeat));
}

TEST(PlaybackText, JoinsPrefixStrokesAndSuffixWithoutCuttingTheWhole) {
  EXPECT_EQ(PlaybackText("{HOMEKEY}", "abc  ", "{WAIT:50}"), "{HOMEKEY}abc{WAIT:50}");
  EXPECT_EQ(PlaybackText("", "", ""), "");
  // The prefix and suffix keep their width; the whole is queued in pieces, not cut.
  const std::string joined = PlaybackText(std::string(200, 'p'), std::string(2000, 's'), "{WAIT:50}");
  EXPECT_EQ(joined, std::string(kModifierWidth, 'p') + std::string(2000, 's') + "{WAIT:50}");
}

// What reaches the IDE, however the text was handed to InjectText: adjacent texts joined.
std::string Typed(std::string shown) {
  for (std::size_t i = shown.find("]["); i != std::string::npos; i = shown.find("][", i)) shown.erase(i, 2);
  return shown;
}

// Texts cut into pieces at every width from 1 character up: typed piece after piece, they must
// type exactly what the whole text types.
class PiecesTypeTheWhole : public PlaybackStepTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PiecesTypeTheWhole, AtEveryWidth) {
  const std::string text = GetParam();
  const std::string whole = Play(text);
  for (std::size_t width = 1; width <= 40; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    const std::vector<PlaybackPiece> pieces = PlaybackPieces(text, width);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string& t = pieces[i].text;
      EXPECT_EQ(pieces[i].moreFollows, i + 1 < pieces.size());
      ASSERT_FALSE(t.empty());
      EXPECT_NE(static_cast<unsigned char>(t.front()) & 0xC0, 0x80) << "a character split";
      EXPECT_FALSE(joined.ends_with('\r') && t.starts_with('\n')) << "CR LF split";
      joined += t;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(Typed(PlayPieces(pieces)), Typed(whole));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PiecesTypeTheWhole,
    ::testing::Values("  IF x\r\n    y\r\n      z\r\n    w\r\n  END",
                      "  a{WAIT:10}  b\r\n    c\r\n  d{WAIT:5}",
                      "Open {PARM1}{ENTER} and {NOSUCH} {13} x\r\n  next {PARM1}  line\r\n",
                      "ab{cd ef gh\r\n  ij }k",
                      "  h\xC3\xA9llo w\xC3\xB6rld\n    \xE2\x82\xACz\n",
                      "x\r\n   ",
                      "  a\rb\r\n    c\nd\r\n\r\n  e",
                      "{WAIT:5}   x  y\r\n z{WAIT:3}\r\n    w",
                      "  long line with words and {PARM1} tokens that goes on and on past the width\r\n  end"));

TEST(PlaybackPieces, StayWithinTheWidthWhereTheTextAllowsIt) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "  word {ENTER} w\xC3\xB6rd\r\n";
  text += std::string(5000, 'x');  // one long line: cut inside it
  const auto pieces = PlaybackPieces(text);
  ASSERT_GT(pieces.size(), 3u);
  for (const auto& p : pieces) EXPECT_LE(text::CharCount(p.text), kPlaybackWidth);
  EXPECT_TRUE(pieces[0].text.ends_with("\r\n"));  // cut at a line end where the window has one

  // A token is never cut, even when it is longer than the width.
  const auto token = PlaybackPieces("ab{" + std::string(30, 'k') + "}cd", 10);
  ASSERT_EQ(token.size(), 3u);
  EXPECT_EQ(token[1].text, "{" + std::string(30, 'k') + "}");
  EXPECT_EQ(PlaybackPieces("short", 10).size(), 1u);
}

}  // namespace
}  // namespace kwimp::stroke
