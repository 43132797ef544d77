#pragma once
// The text and caret of the stand-in IDE's editor. It answers the keys the way the IDE's editor
// does where Kwimp relies on it: Enter starts the new line with the blanks and tabs that lead
// the line it splits (what playback's backspaces undo), Backspace deletes one character also
// among leading blanks, Tab inserts a tab character. Plain C++, no X.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::fakeide {

enum class EditKey { kReturn, kBackspace, kDelete, kTab, kHome, kEnd, kLeft, kRight, kUp, kDown };

struct Caret {
  std::size_t line = 0;    // from 0
  std::size_t column = 0;  // in characters, from 0; never past the end of its line
  bool operator==(const Caret&) const = default;
};

class Editor {
 public:
  // `visibleLines`: how many lines the window shows, for Ctrl+Up and Ctrl+Down.
  explicit Editor(std::size_t visibleLines = 20);

  // Off: Enter starts the new line at column 1, as editors without automatic indentation do.
  void SetAutoIndent(bool on) { autoIndent_ = on; }

  // Inserts one character at the caret.
  void Type(char32_t c);
  // With Ctrl: Home and End go to the start and end of the text, Left and Right by words,
  // Backspace and Delete delete a word, Up and Down scroll the view by a line (the caret stays
  // unless it would leave the view); Ctrl with Return or Tab does nothing.
  void Press(EditKey key, bool ctrl);

  // Replaces the text (LF separates lines) and puts the caret at its end.
  void SetText(std::string_view utf8);
  // The lines joined by LF, UTF-8, without a final LF.
  std::string Text() const;
  const std::vector<std::u32string>& Lines() const { return lines_; }
  Caret CaretAt() const { return caret_; }
  // Puts the caret at `caret`, or at the nearest place in the text.
  void MoveCaret(Caret caret);
  // The first line the window shows.
  std::size_t TopLine() const { return top_; }

 private:
  void Return();
  void Backspace();
  void Delete();
  void MoveVertically(int lines);
  void Scroll(int lines);
  Caret WordLeft() const;
  Caret WordRight() const;
  void Erase(Caret from, Caret to);  // from before to
  void KeepCaretVisible();

  std::vector<std::u32string> lines_{std::u32string()};
  Caret caret_;
  std::size_t goalColumn_ = 0;  // kept over a run of Up and Down
  bool vertical_ = false;       // the last key was Up or Down
  std::size_t top_ = 0;
  std::size_t visible_;
  bool autoIndent_ = true;
};

}  // namespace kwimp::fakeide
