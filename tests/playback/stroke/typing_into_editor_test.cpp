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

KeyCodeTable EnterAndBackspace() {
  KeyCodeTable keys;
  keys.Add("ENTER", kEnter);
  keys.Add("BSKEY", kBackspace);
  return keys;
}

// The editor's text once the strokes are typed into it with the traits given.
std::string TypedInto(fakeide::Editor& editor, const char* strokes, const LineTraits& traits = {}) {
  const Evaluate evaluate = testing::ScriptedEvaluation({});
  const KeyCodeTable keys = EnterAndBackspace();
  EditorKeyboard keyboard(editor);
  PlaybackPiece piece{strokes, false, std::nullopt};
  for (int steps = 0; !PlaybackStep(piece, evaluate, keys, keyboard, traits).finished; ++steps)
    if (steps == 10) return "(no end)";
  return editor.Text();
}

TEST(TypedIntoTheStandInEditor, KeepsTheLayoutAcrossPauses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fakeide::Editor editor;
    editor.SetText(c.before);
    EXPECT_EQ(WithoutTrailingBlanks(TypedInto(editor, c.strokes)), c.after);
  }
}

// Each editor's traits leave the macro as written, with a blank at each line's end only where
// the traits type one.
TEST(TypedIntoAnEditor, WithItsTraitsKeepsTheLayoutExactly) {
  constexpr auto kColumnOne = NewLine::kStartsAtColumnOne;
  constexpr auto kCopies = NewLine::kCopiesIndentation;
  const char* strokes = "LOOP I = 1 TO 3{WAIT:5}\r\n  IF I = 2\r\n\r\n    BREAK\r\n  END\r\nEND\r\n";
  // The empty line keeps its blank, for macros that place the caret from it.
  const char* layout = "LOOP I = 1 TO 3\n  IF I = 2\n \n    BREAK\n  END\nEND\n";
  struct Editor {
    const char* what;
    bool autoIndent;
    LineTraits traits;
    const char* after;
  };
  const Editor editors[] = {
      {"indenting, no blank before Enter", true, {kCopies, false}, layout},
      {"not indenting, no blank before Enter", false, {kColumnOne, false}, layout},
      {"not indenting, with the blank", false, {kColumnOne, true},
       "LOOP I = 1 TO 3 \n  IF I = 2 \n \n    BREAK \n  END \nEND \n"},
      {"the IDE's own traits", true, {}, "LOOP I = 1 TO 3 \n  IF I = 2 \n \n    BREAK \n  END \nEND \n"},
  };
  for (const Editor& e : editors) {
    SCOPED_TRACE(e.what);
    fakeide::Editor editor;
    editor.SetAutoIndent(e.autoIndent);
    EXPECT_EQ(TypedInto(editor, strokes, e.traits), e.after);
  }
}

}  // namespace
}  // namespace kwimp::stroke
