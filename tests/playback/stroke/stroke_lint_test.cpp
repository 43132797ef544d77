// The stroke lint against playback itself: with a key table, a token is reported exactly when
// playback types it with its braces or drops it, so the lint neither cries wolf nor misses one.
#include "playback/stroke/stroke_lint.h"

#include <gtest/gtest.h>

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_keyboard.h"
#include "platform/fake/scripted_message_box.h"
#include "playback/stroke/playback_step.h"
#include "playback/stroke/stroke_names.h"

namespace kwimp::stroke {
namespace {

class StrokeLintTest : public ::testing::Test {
 protected:
  StrokeLintTest() {
    // Values that are not blank, so that every expression types something.
    StrokeValues values;
    values.parm1 = [] { return std::string("Cust"); };
    values.me = [] { return std::string("Bob"); };
    clipboard.text = "clip";
    BindStrokeNames(evaluator, values, {clipboard, box, {}, {}});
    keys.Add("EndKey", 0x23);
    keys.Add("UpKey", 0x26);
  }

  // Playback of the one token typed "{...}" text, or nothing at all without pausing (a token
  // that is an expression here always types something).
  bool PlaybackMisreads(const std::string& stroke) {
    PlaybackPiece entry{stroke, false, std::nullopt};
    fake::RecordingKeyboard keyboard;
    const StepOutcome outcome = PlaybackStep(
        entry, [this](std::string_view e) { return evaluator.Evaluate(e); }, keys, keyboard);
    if (keyboard.actions.empty()) return outcome.finished;
    for (const auto& action : keyboard.actions) {
      const auto* typed = std::get_if<fake::TextAction>(&action);
      if (typed && typed->text.size() > 1 && typed->text.front() == '{' && typed->text.back() == '}') return true;
    }
    return false;
  }

  fake::MemoryClipboard clipboard;
  fake::ScriptedMessageBox box;
  expr::Evaluator evaluator;
  KeyCodeTable keys;
};

TEST_F(StrokeLintTest, WarnsExactlyWherePlaybackMisreads) {
  const Evaluate check = [this](std::string_view e) { return evaluator.Check(e); };
  for (const std::string token :
       {"PARM1", "EndKey", "endkey:3", "EndKey : 2", "EndKey ", "  EndKey", "UpKey:x", "UpKey:0", "UpKey:-2",
        "WAIT:50", "WAIT: 7", "WAIT:0", "WAIT:x", "WAIT:", "13", "13 ", "13a5", "0", "'{'", "'}'", "NoSuchKey",
        "PROP:Text", "UPPER(PARM1", "UPPER(PARM1)", "FOO(1)", "LEN(PARM1,2)", "PARM1 & BAR", "ME & '!'",
        "Clipboard", "Clipboard()", "MCR:NAME", "a b", "IF(PARM1,1,2)", "CHOOSE(1,'a')", "TODAY"}) {
    const std::string stroke = "{" + token + "}";
    const auto warnings = LintStrokes(stroke, check, &keys);
    EXPECT_EQ(!warnings.empty(), PlaybackMisreads(stroke))
        << stroke << (warnings.empty() ? std::string(": no warning") : ": " + warnings[0].message);
  }
}

TEST_F(StrokeLintTest, LinesAndColumnsCountCharactersOfEachLine) {
  const Evaluate check = [this](std::string_view e) { return evaluator.Check(e); };
  const auto warnings = LintStrokes("{EndKey}\r\n\xC3\xA4{WAIT:x}\r{PARM1", check, &keys);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 2);
  EXPECT_EQ(warnings[0].column, 2);
  EXPECT_EQ(warnings[1].line, 3);
  EXPECT_EQ(warnings[1].column, 1);
}

}  // namespace
}  // namespace kwimp::stroke
