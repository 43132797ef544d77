#include "playback/stroke/playback_pieces.h"

#include <algorithm>

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Walks the text character by character and keeps the places where a piece may end. Each
// character is looked at a bounded number of times, so a long clipboard is cut in linear time.
class CutFinder {
 public:
  explicit CutFinder(std::string_view text) : t_(text) {}

  // Where the piece from the current position ends: the last line end within `width`
  // characters, else the last place inside a line, else the first place of either kind after
  // the width; the end of the text when it comes first. The walk goes on from there.
  std::size_t Find(std::size_t width) {
    std::size_t lineEnd = kNone, inLine = kNone;
    for (std::size_t chars = 1; i_ < t_.size(); ++chars) {
      const Place place = Next();
      if (chars <= width) {
        if (place == Place::kLineEnd) lineEnd = i_;
        if (place == Place::kInLine) inLine = i_;
        continue;
      }
      const std::size_t cut = lineEnd != kNone ? lineEnd : inLine != kNone ? inLine : place != Place::kNone ? i_ : kNone;
      if (cut != kNone) {
        // Every place lies outside tokens, so the walk starts again there with nothing open.
        i_ = cut;
        lineEnd_ = kNone;
        tokenClose_ = kNone;
        unclosed_ = false;
        return cut;
      }
    }
    return t_.size();
  }

 private:
  enum class Place { kNone, kLineEnd, kInLine };

  // Where the line holding `at` ends: its carriage return or line feed, or the end of the text.
  std::size_t LineEnd(std::size_t at) {
    if (lineEnd_ == kNone || lineEnd_ < at) {
      lineEnd_ = t_.find_first_of("\r\n", at);
      if (lineEnd_ == kNone) lineEnd_ = t_.size();
    }
    return lineEnd_;
  }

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
      const std::string_view rest = t_.substr(at + 1, LineEnd(at) - at - 1);
      if (const std::size_t close = rest.find('}'); close != kNone) {
        tokenClose_ = at + 1 + close;
        pauseToken_ = text::Upper(rest.substr(0, std::min<std::size_t>(close, 5))) == "WAIT:";
      } else {
        unclosed_ = true;
      }
      return Place::kNone;
    }
    // After a blank a piece would lose it: a line's trailing blanks are not typed.
    return c == ' ' ? Place::kNone : Place::kInLine;
  }

  std::string_view t_;
  std::size_t i_ = 0;
  std::size_t lineEnd_ = kNone;
  std::size_t tokenClose_ = kNone;
  bool pauseToken_ = false;
  bool unclosed_ = false;
};

}  // namespace

std::vector<PlaybackPiece> PlaybackPieces(std::string_view text, std::size_t width) {
  std::vector<PlaybackPiece> pieces;
  CutFinder finder(text);
  std::size_t start = 0;
  for (std::size_t end = finder.Find(width); end < text.size(); end = finder.Find(width)) {
    pieces.push_back({std::string(text.substr(start, end - start)), true, std::nullopt});
    start = end;
  }
  pieces.push_back({std::string(text.substr(start)), false, std::nullopt});
  return pieces;
}

}  // namespace kwimp::stroke
