#include "playback/pictures/picture_kinds.h"

namespace kwimp::pictures {

std::string DeformatPlain(std::string_view text, char decimal) {
  std::string digits;
  bool negative = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c == decimal && !point) {
      point = true;
      digits.push_back('.');
    } else if (c == '-' || c == '(') {
      negative = true;
    }
  }
  if (digits.find_first_of("0123456789") == std::string::npos) return "";
  return negative ? "-" + digits : digits;
}

}  // namespace kwimp::pictures
