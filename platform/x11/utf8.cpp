#include "platform/x11/utf8.h"

#include "platform/text.h"

namespace kwimp::x11 {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) text::AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace kwimp::x11
