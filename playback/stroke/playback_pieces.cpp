#include "playback/stroke/playback_pieces.h"

#include <algorithm>

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Walks the text from `start` character by character and keeps the places where a piece may end.
class CutFinder {
 public:
  CutFinder(std::string_view text, std::size_t start) : t_(text), i_(start) {}

  // Where the piece from `start` ends: the last line end within `width` characters, else the
  // last place inside a line, else the first place of either kind after the width; the end of
  // the text when there is none.
  std::size_t Find(std::size_t width) {
    std::size_t lineEnd = kNone, inLine = kNone;
    for (std::size_t chars = 1; i_ < t_.size(); ++chars) {
      const Place place = Next();
      if (chars <= width) {
        if (place == Place::kLineEnd) lineEnd = i_;
        if (place == Place::kInLine) inLine = i_;
        continue;
      }
      if (lineEnd != kNone) return lineEnd;
      if (inLine != kNone) return inLine;
      if (place != Place::kNone) return i_;
    }
    return t_.size();
  }

 private:
  enum class Place { kNone, kLineEnd, kInLine };

  // Steps over one character and tells what kind of place follows it.
  Place Next() {
    const std::size_t at = i_;
    const char c = t_[at];
    text::NextCodePoint(t_, i_);
    if (c == '\n' || (c == '\r' && (i_ >= t_.size() || t_[i_] != '\n'))) {
      tokenClose_ = kNone;
      unclosed_ = false;
      return Place::kLineEnd;
    }
    if (c == '\r') return Place::kNone;  // its line feed follows
    if (tokenClose_ != kNone) {
      if (at != tokenClose_) return Place::kNone;
      tokenClose_ = kNone;
      // Right after a pause the rest of the text starts afresh, and a piece starting there
      // would take its common indentation from its own line end, not from the blank that
      // stands before it in the whole.
      return pauseToken_ ? Place::kNone : Place::kInLine;
    }
    if (unclosed_) return Place::kNone;
    if (c == '{') {
      // A token runs to the first "}" in its line; without one, the rest of the line is typed
      // as it stands, so no piece may end in it.
      const std::size_t close = t_.find('}', at + 1);
      const std::size_t lineEnd = t_.find_first_of("\r\n", at + 1);
      if (close != kNone && close < lineEnd) {
        tokenClose_ = close;
        pauseToken_ = text::Upper(t_.substr(at + 1, std::min<std::size_t>(close - at - 1, 5))) == "WAIT:";
      } else {
        unclosed_ = true;
      }
      return Place::kNone;
    }
    // After a blank a piece would lose it: a line's trailing blanks are not typed.
    return c == ' ' ? Place::kNone : Place::kInLine;
  }

  std::string_view t_;
  std::size_t i_;
  std::size_t tokenClose_ = kNone;
  bool pauseToken_ = false;
  bool unclosed_ = false;
};

}  // namespace

std::vector<PlaybackPiece> PlaybackPieces(std::string_view text, std::size_t width) {
  std::vector<PlaybackPiece> pieces;
  std::size_t start = 0;
  while (text::CharCount(text.substr(start)) > width) {
    const std::size_t end = CutFinder(text, start).Find(width);
    if (end >= text.size()) break;
    pieces.push_back({std::string(text.substr(start, end - start)), true, std::nullopt});
    start = end;
  }
  pieces.push_back({std::string(text.substr(start)), false, std::nullopt});
  return pieces;
}

}  // namespace kwimp::stroke
