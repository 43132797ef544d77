#include "playback/stroke/line_ends.h"

namespace kwimp::stroke {

namespace {

std::string WithLineEnds(std::string_view s, std::string_view lineEnd) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += lineEnd;
      ++i;
    } else if (s[i] == '\n') {
      out += lineEnd;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string BlankBeforeCr(std::string_view s) { return WithLineEnds(s, " \r"); }

std::string CrOnly(std::string_view s) { return WithLineEnds(s, "\r"); }

std::size_t FinalLineEndLength(std::string_view s) {
  if (s.ends_with("\r\n")) return 2;
  return s.ends_with('\r') || s.ends_with('\n') ? 1 : 0;
}

}  // namespace kwimp::stroke
