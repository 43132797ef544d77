#include "playback/stroke/expand_braces.h"

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

// The result as it grows, with its length in characters kept along, so the expansion can stop
// as soon as nothing more would be shown.
class Expansion {
 public:
  void Add(std::string_view piece) {
    text_ += piece;
    chars_ += text::CharCount(piece);
  }
  bool Full() const { return chars_ >= kExpandedWidth; }
  std::string Result() const { return text::Fit(text_, kExpandedWidth); }

 private:
  std::string text_;
  std::size_t chars_ = 0;
};

}  // namespace

std::string ExpandBraces(std::string_view s, const Evaluate& evaluate) {
  Expansion out;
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
  return out.Result();
}

}  // namespace kwimp::stroke
