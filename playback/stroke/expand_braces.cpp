#include "playback/stroke/expand_braces.h"

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

bool IsBlank(std::string_view s) { return text::TrimRight(s).empty(); }

}  // namespace

std::string ExpandBraces(std::string_view s, const Evaluate& evaluate) {
  std::string out;
  std::size_t p = 0;  // the first character not yet consumed
  for (;;) {
    const std::size_t open = s.find('{', p);
    if (open == std::string_view::npos) {
      out += text::TrimRight(s.substr(p));
      break;
    }
    const std::string_view between = s.substr(p, open - p);
    if (!IsBlank(between)) out += between;
    const std::string_view after = text::TrimRight(s.substr(open + 1));
    const std::size_t close = after.find('}');
    if (close == std::string_view::npos) {
      out += after;
      break;
    }
    const expr::Result r = evaluate(after.substr(0, close));
    if (r.ok) out += text::TrimRight(r.value);
    p = open + 1 + close + 1;
  }
  return text::Cut(out, kExpandedWidth);
}

}  // namespace kwimp::stroke
