// The stand-in IDE's editor answers keys as the IDE's editor does, above all its automatic
// indentation, which playback's backspaces must undo exactly.
#include "tests/fakeide/editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text.h"

namespace kwimp::fakeide {
namespace {

// Keys in a script: <Enter> <BS> <Del> <Tab> <Home> <End> <Left> <Right> <Up> <Down>, with
// "C-" for Ctrl (<C-Left>); every other character is typed.
void Play(Editor& editor, std::string_view script) {
  static const std::map<std::string, EditKey, std::less<>> keys{
      {"Enter", EditKey::kReturn}, {"BS", EditKey::kBackspace}, {"Del", EditKey::kDelete},
      {"Tab", EditKey::kTab},      {"Home", EditKey::kHome},    {"End", EditKey::kEnd},
      {"Left", EditKey::kLeft},    {"Right", EditKey::kRight},  {"Up", EditKey::kUp},
      {"Down", EditKey::kDown}};
  for (std::size_t i = 0; i < script.size();) {
    if (script[i] == '<') {
      const std::size_t end = script.find('>', i);
      std::string_view name = script.substr(i + 1, end - i - 1);
      const bool ctrl = name.starts_with("C-");
      if (ctrl) name.remove_prefix(2);
      const auto key = keys.find(name);
      ASSERT_NE(key, keys.end()) << name;
      editor.Press(key->second, ctrl);
      i = end + 1;
    } else {
      editor.Type(*text::NextCodePoint(script, i));
    }
  }
}

struct Case {
  const char* what;
  const char* script;
  const char* text;
  Caret caret;
  std::size_t visibleLines = 20;
};

const Case kCases[] = {
    // Automatic indentation, as playback expects it.
    {"Enter starts the new line with the leading blanks", "  IF x<Enter>y", "  IF x\n  y", {1, 3}},
    {"a line of blanks only passes all of them on", "   <Enter>x", "   \n   x", {1, 4}},
    {"the blanks before the caret only", "    x<Home><Right><Right><Enter>", "  \n    x", {1, 2}},
    {"tabs lead a line as blanks do", "<Tab>x<Enter>y", "\tx\n\ty", {1, 2}},
    {"Backspace among leading blanks deletes one", "    <BS>x", "   x", {0, 4}},
    {"a loop as playback types it, caret back in the body", "LOOP <Enter> <Enter><BS>END<Up><End> ",
     "LOOP \n  \nEND", {1, 2}},
    {"an indented body and the backspaces after it", "IF a <Enter>  b <Enter><BS><BS>END", "IF a \n  b \nEND", {2, 3}},
    // Joining and moving across lines.
    {"Backspace at the start of a line joins it to the one above", "ab<Enter>cd<Home><BS>", "abcd", {0, 2}},
    {"Delete at the end of a line joins the next one", "ab<Enter>cd<Up><End><Del>", "abcd", {0, 2}},
    {"Delete deletes the character at the caret", "abc<Home><Del>", "bc", {0, 0}},
    {"Left at the start of a line goes to the end of the one above", "ab<Enter>c<Home><Left>X", "abX\nc", {0, 3}},
    {"Right at the end of a line goes to the start of the next", "ab<Enter>c<Up><End><Right>X", "ab\nXc", {1, 1}},
    {"Up and Down keep the column over a short line", "abcdef<Enter>x<Enter>abcdef<Up><Up>Z", "abcdefZ\nx\nabcdef",
     {0, 7}},
    {"Up on the first line and Down on the last stay", "ab<Up>X<Down>Y", "abXY", {0, 4}},
    {"Home and End", "  abc<Home>X<End>Y", "X  abcY", {0, 7}},
    // Ctrl.
    {"Ctrl+Home and Ctrl+End: start and end of the text", "ab<Enter>cd<C-Home>X<C-End>Y", "Xab\ncdY", {1, 3}},
    {"Ctrl+Left goes back by words", "foo bar baz<C-Left><C-Left>X", "foo Xbar baz", {0, 5}},
    {"Ctrl+Right goes to the start of the next word", "foo(bar) x<Home><C-Right><C-Right>X", "foo(Xbar) x", {0, 5}},
    {"Ctrl+Backspace deletes the word before the caret", "foo bar<C-BS>", "foo ", {0, 4}},
    {"Ctrl+Delete deletes the word after the caret", "foo bar<Home><C-Del>", "bar", {0, 0}},
    {"Ctrl+Up scrolls, and the caret stays in view", "a<Enter>b<Enter>c<C-Up>X", "a\nbX\nc", {1, 2}, 2},
    {"Ctrl+Down scrolls, and the caret stays in view", "a<Enter>b<Enter>c<C-Home><C-Down>X", "a\nXb\nc", {1, 1}, 2},
    {"Ctrl+Enter and Ctrl+Tab type nothing", "a<C-Enter><C-Tab>", "a", {0, 1}},
};

TEST(FakeIdeEditor, AnswersKeysAsTheIdesEditor) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Editor editor(c.visibleLines);
    Play(editor, c.script);
    EXPECT_EQ(editor.Text(), c.text);
    EXPECT_EQ(editor.CaretAt(), c.caret) << "caret at " << editor.CaretAt().line << ":" << editor.CaretAt().column;
  }
}

TEST(FakeIdeEditor, TextIsSetAndReadAsUtf8WithTheCaretAtTheEnd) {
  Editor editor;
  editor.SetText("  Zo\xC3\xAB\nend");
  EXPECT_EQ(editor.CaretAt(), (Caret{1, 3}));
  Play(editor, "<Up><End>!");
  EXPECT_EQ(editor.Text(), "  Zo\xC3\xAB!\nend");
  editor.SetText("");
  EXPECT_EQ(editor.Text(), "");
  EXPECT_EQ(editor.CaretAt(), (Caret{0, 0}));
}

}  // namespace
}  // namespace kwimp::fakeide
