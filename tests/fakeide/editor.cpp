#include "tests/fakeide/editor.h"

#include <algorithm>

#include "platform/text.h"

namespace kwimp::fakeide {
namespace {

bool IsIndentChar(char32_t c) { return c == U' ' || c == U'\t'; }

bool IsWordChar(char32_t c) {
  return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c > 0x7F;
}

}  // namespace

Editor::Editor(std::size_t visibleLines) : visible_(std::max<std::size_t>(visibleLines, 1)) {}

void Editor::Type(char32_t c) {
  lines_[caret_.line].insert(caret_.column, 1, c);
  ++caret_.column;
  vertical_ = false;
}

void Editor::Press(EditKey key, bool ctrl) {
  const bool wasVertical = vertical_;
  vertical_ = false;
  std::u32string& line = lines_[caret_.line];
  switch (key) {
    case EditKey::kReturn:
      if (!ctrl) Return();
      break;
    case EditKey::kTab:
      if (!ctrl) Type(U'\t');
      break;
    case EditKey::kBackspace:
      if (ctrl) Erase(WordLeft(), caret_);
      else Backspace();
      break;
    case EditKey::kDelete:
      if (ctrl) {
        const Caret end = WordRight();
        Erase(caret_, end);
      } else {
        Delete();
      }
      break;
    case EditKey::kHome:
      caret_ = ctrl ? Caret{} : Caret{caret_.line, 0};
      break;
    case EditKey::kEnd:
      caret_ = ctrl ? Caret{lines_.size() - 1, lines_.back().size()} : Caret{caret_.line, line.size()};
      break;
    case EditKey::kLeft:
      if (ctrl) caret_ = WordLeft();
      else if (caret_.column > 0) --caret_.column;
      else if (caret_.line > 0) caret_ = {caret_.line - 1, lines_[caret_.line - 1].size()};
      break;
    case EditKey::kRight:
      if (ctrl) caret_ = WordRight();
      else if (caret_.column < line.size()) ++caret_.column;
      else if (caret_.line + 1 < lines_.size()) caret_ = {caret_.line + 1, 0};
      break;
    case EditKey::kUp:
    case EditKey::kDown: {
      const int step = key == EditKey::kUp ? -1 : 1;
      if (ctrl) {
        Scroll(step);
        return;
      }
      if (!wasVertical) goalColumn_ = caret_.column;
      MoveVertically(step);
      vertical_ = true;
      break;
    }
  }
  KeepCaretVisible();
}

// The new line starts with the blanks and tabs that lead the line being split, as far as they
// stand before the caret.
void Editor::Return() {
  std::u32string& line = lines_[caret_.line];
  std::size_t indent = 0;
  while (autoIndent_ && indent < caret_.column && IsIndentChar(line[indent])) ++indent;
  std::u32string next = line.substr(0, indent) + line.substr(caret_.column);
  line.erase(caret_.column);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(caret_.line) + 1, std::move(next));
  caret_ = {caret_.line + 1, indent};
}

void Editor::Backspace() {
  if (caret_.column > 0) {
    lines_[caret_.line].erase(--caret_.column, 1);
  } else if (caret_.line > 0) {
    const Caret join{caret_.line - 1, lines_[caret_.line - 1].size()};
    Erase(join, caret_);
  }
}

void Editor::Delete() {
  if (caret_.column < lines_[caret_.line].size()) {
    lines_[caret_.line].erase(caret_.column, 1);
  } else if (caret_.line + 1 < lines_.size()) {
    Erase(caret_, {caret_.line + 1, 0});
  }
}

void Editor::Erase(Caret from, Caret to) {
  if (to.line == from.line) {
    lines_[from.line].erase(from.column, to.column - from.column);
  } else {
    lines_[from.line] = lines_[from.line].substr(0, from.column) + lines_[to.line].substr(to.column);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from.line) + 1,
                 lines_.begin() + static_cast<std::ptrdiff_t>(to.line) + 1);
  }
  caret_ = from;
}

void Editor::MoveVertically(int lines) {
  if (lines < 0 && caret_.line == 0) return;
  if (lines > 0 && caret_.line + 1 >= lines_.size()) return;
  caret_.line = lines < 0 ? caret_.line - 1 : caret_.line + 1;
  caret_.column = std::min(goalColumn_, lines_[caret_.line].size());
}

void Editor::Scroll(int lines) {
  if (lines < 0 && top_ > 0) --top_;
  if (lines > 0 && top_ + 1 < lines_.size()) ++top_;
  if (caret_.line < top_) caret_.line = top_;
  if (caret_.line >= top_ + visible_) caret_.line = top_ + visible_ - 1;
  caret_.column = std::min(caret_.column, lines_[caret_.line].size());
}

// Back over blanks, then over the word before them; at the start of a line, to the end of the
// line above.
Caret Editor::WordLeft() const {
  if (caret_.column == 0) return caret_.line > 0 ? Caret{caret_.line - 1, lines_[caret_.line - 1].size()} : caret_;
  const std::u32string& line = lines_[caret_.line];
  std::size_t c = caret_.column;
  while (c > 0 && IsIndentChar(line[c - 1])) --c;
  if (c > 0 && IsWordChar(line[c - 1])) {
    while (c > 0 && IsWordChar(line[c - 1])) --c;
  } else if (c > 0) {
    --c;
  }
  return {caret_.line, c};
}

// Over the word (or one other character), then over the blanks after it: to the start of the
// next word. At the end of a line, to the start of the next one.
Caret Editor::WordRight() const {
  const std::u32string& line = lines_[caret_.line];
  if (caret_.column >= line.size()) return caret_.line + 1 < lines_.size() ? Caret{caret_.line + 1, 0} : caret_;
  std::size_t c = caret_.column;
  if (IsWordChar(line[c])) {
    while (c < line.size() && IsWordChar(line[c])) ++c;
  } else if (!IsIndentChar(line[c])) {
    ++c;
  }
  while (c < line.size() && IsIndentChar(line[c])) ++c;
  return {caret_.line, c};
}

void Editor::KeepCaretVisible() {
  if (caret_.line < top_) top_ = caret_.line;
  if (caret_.line >= top_ + visible_) top_ = caret_.line + 1 - visible_;
}

void Editor::SetText(std::string_view utf8) {
  lines_.assign(1, std::u32string());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = text::NextCodePoint(utf8, i);
    if (!c) continue;
    if (*c == U'\n') lines_.emplace_back();
    else lines_.back() += *c;
  }
  caret_ = {lines_.size() - 1, lines_.back().size()};
  vertical_ = false;
  top_ = 0;
  KeepCaretVisible();
}

void Editor::MoveCaret(Caret caret) {
  caret_.line = std::min(caret.line, lines_.size() - 1);
  caret_.column = std::min(caret.column, lines_[caret_.line].size());
  vertical_ = false;
  KeepCaretVisible();
}

std::string Editor::Text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    for (char32_t c : lines_[i]) text::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace kwimp::fakeide
