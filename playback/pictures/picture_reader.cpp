#include "playback/pictures/picture_reader.h"

namespace kwimp::pictures {
namespace {

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

bool PictureReader::Take(char c) {
  if (rest_.empty() || Folded(rest_.front()) != Folded(c)) return false;
  rest_.remove_prefix(1);
  return true;
}

std::optional<std::size_t> PictureReader::Number(std::size_t limit) {
  std::size_t n = 0, digits = 0;
  while (!rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9') {
    n = n * 10 + static_cast<std::size_t>(rest_.front() - '0');
    rest_.remove_prefix(1);
    if (n > limit) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return n;
}

bool PictureReader::EndsWithBlankFlag(bool& blank) {
  blank = Take('B');
  return rest_.empty();
}

}  // namespace kwimp::pictures
