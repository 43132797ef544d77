#include "playback/pictures/picture_kinds.h"

namespace kwimp::pictures {

std::string DeformatPlain(std::string_view text, char decimal, char grouping) {
  const std::size_t pointAt = decimal == '\0'       ? std::string_view::npos
                              : decimal == grouping ? text.rfind(decimal)
                                                    : text.find(decimal);
  std::string digits;
  bool negative = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (i == pointAt) {
      digits.push_back('.');
    } else if (c == '-' || c == '(') {
      negative = true;
    }
  }
  if (digits.find_first_of("0123456789") == std::string::npos) return "";
  return negative ? "-" + digits : digits;
}

}  // namespace kwimp::pictures
