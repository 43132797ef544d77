#include "playback/stroke/expand_braces.h"

#include <utility>

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

// The result as it grows, so the expansion can stop as soon as nothing more would be shown.
// Characters are counted only once the bytes reach the width: no fewer bytes can hold that
// many characters.
class Expansion {
 public:
  // Most names come out about as long as they went in.
  explicit Expansion(std::size_t expected) { text_.reserve(expected); }
  void Add(std::string_view piece) {
    text_ += piece;
    if (counted_) {
      chars_ += text::CharCount(piece);
    } else if (text_.size() >= kExpandedWidth) {
      chars_ = text::CharCount(text_);
      counted_ = true;
    }
  }
  bool Full() const { return counted_ && chars_ >= kExpandedWidth; }
  std::string Result() && {
    if (counted_ && chars_ > kExpandedWidth) return text::Fit(text_, kExpandedWidth);
    text_.resize(text::TrimRight(text_).size());
    return std::move(text_);
  }

 private:
  std::string text_;
  bool counted_ = false;
  std::size_t chars_ = 0;  // when counted_
};

}  // namespace

std::string ExpandBraces(std::string_view s, const Evaluate& evaluate) {
  Expansion out(s.size() + 16);
  std::size_t p = 0;  // the first character not yet consumed
  while (!out.Full()) {
    const std::size_t open = s.find('{', p);
    if (open == std::string_view::npos) {
      out.Add(s.substr(p));
      break;
    }
    // Blanks between tokens are kept: playback types them.
    out.Add(s.substr(p, open - p));
    if (out.Full()) break;
    const std::string_view after = text::TrimRight(s.substr(open + 1));
    const std::size_t close = after.find('}');
    if (close == std::string_view::npos) {
      out.Add(after);
      break;
    }
    const expr::Result r = evaluate(after.substr(0, close));
    if (r.ok) out.Add(text::TrimRight(r.value));
    p = open + 1 + close + 1;
  }
  return std::move(out).Result();
}

}  // namespace kwimp::stroke
