// Stroke texts typed into the stand-in IDE's editor, which indents each new line like the one
// before it, must come out laid out as written, also where a pause splits them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "playback/stroke/playback_step.h"
#include "scripted_evaluation.h"
#include "tests/fakeide/editor.h"

namespace kwimp::stroke {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// Hands every key straight to the editor, as the IDE receives it.
class EditorKeyboard final : public keyboard::Keyboard {
 public:
  explicit EditorKeyboard(fakeide::Editor& editor) : editor_(editor) {}
  void InjectText(std::string_view t) override {
    for (std::size_t i = 0; i < t.size();) {
      const char32_t c = *text::NextCodePoint(t, i);
      if (c == U'\r')
        editor_.Press(fakeide::EditKey::kReturn, false);
      else
        editor_.Type(c);
    }
  }
  void InjectKey(int code) override {
    ASSERT_TRUE(code == kEnter || code == kBackspace) << code;
    editor_.Press(code == kEnter ? fakeide::EditKey::kReturn : fakeide::EditKey::kBackspace, false);
  }
  void SetTarget(window_system::WindowHandle) override {}
  void DropPending() override {}
  keyboard::Delivery Result() const override { return keyboard::Delivery::kDelivered; }
  keyboard::Delivery Await(std::chrono::milliseconds) const override { return keyboard::Delivery::kDelivered; }

 private:
  fakeide::Editor& editor_;
};

std::string WithoutTrailingBlanks(const std::string& lines) {
  std::string out, line;
  for (char c : lines + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    out += std::string(text::TrimRight(line)) + "\n";
    line.clear();
  }
  out.pop_back();
  return out;
}

struct Case {
  const char* what;
  const char* before;  // the editor's text, the caret at its end
  const char* strokes;
  const char* after;
};

const Case kCases[] = {
    {"a pause at a line end", "", "IF X\r\n  Y = 1{WAIT:10}\r\n  Z = 2\r\nEND", "IF X\n  Y = 1\n  Z = 2\nEND"},
    {"the same at the caret's column", "    ", "IF X\r\n  Y = 1{WAIT:10}\r\n  Z = 2\r\nEND",
     "    IF X\n      Y = 1\n      Z = 2\n    END"},
    {"a pause inside an indented line keeps the blanks after it", "",
     "  a{WAIT:10}  b\r\n    c\r\n  d", "a  b\n  c\nd"},
    {"two pauses, one at the start of a line", "", "LOOP\r\n  {WAIT:5}x = 1\r\n    y{WAIT:5}\r\nEND",
     "LOOP\n  x = 1\n    y\nEND"},
};

TEST(TypedIntoTheStandInEditor, KeepsTheLayoutAcrossPauses) {
  const Evaluate evaluate = testing::ScriptedEvaluation({});
  KeyCodeTable keys;
  keys.Add("ENTER", kEnter);
  keys.Add("BSKEY", kBackspace);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fakeide::Editor editor;
    editor.SetText(c.before);
    EditorKeyboard keyboard(editor);
    PlaybackPiece piece{c.strokes, false, std::nullopt};
    int steps = 0;
    while (!PlaybackStep(piece, evaluate, keys, keyboard).finished) ASSERT_LT(++steps, 10) << "no end";
    EXPECT_EQ(WithoutTrailingBlanks(editor.Text()), c.after);
  }
}

}  // namespace
}  // namespace kwimp::stroke
