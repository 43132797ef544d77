#include "playback/stroke/line_ends.h"

namespace kwimp::stroke {

std::string BlankBeforeCr(std::string_view s) {
  std::string out(s);
  for (std::size_t i = out.find("\r\n"); i != std::string::npos; i = out.find("\r\n", i + 2)) {
    out[i] = ' ';
    out[i + 1] = '\r';
  }
  return out;
}

}  // namespace kwimp::stroke
