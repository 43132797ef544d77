#include "playback/stroke/line_ends.h"

namespace kwimp::stroke {

namespace {

// Each CR LF and lone LF as `lineEnd`, or as `emptyLineEnd` where it ends an empty line.
std::string WithLineEnds(std::string_view s, std::string_view lineEnd, std::string_view emptyLineEnd,
                         bool startsMidLine) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  bool lineBegun = startsMidLine;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool crLf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
    if (crLf || s[i] == '\n') {
      out += lineBegun ? lineEnd : emptyLineEnd;
      i += crLf ? 1 : 0;
      lineBegun = false;
    } else {
      out += s[i];
      lineBegun = s[i] != '\r';
    }
  }
  return out;
}

}  // namespace

std::string BlankBeforeCr(std::string_view s) { return WithLineEnds(s, " \r", " \r", false); }

std::string BlankBeforeCrOfEmptyLines(std::string_view s, bool startsMidLine) {
  return WithLineEnds(s, "\r", " \r", startsMidLine);
}

std::size_t FinalLineEndLength(std::string_view s) {
  if (s.ends_with("\r\n")) return 2;
  return s.ends_with('\r') || s.ends_with('\n') ? 1 : 0;
}

}  // namespace kwimp::stroke
