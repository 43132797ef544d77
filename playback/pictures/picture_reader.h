#pragma once
// Reading the parts of a picture body from left to right.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kwimp::pictures {

class PictureReader {
 public:
  explicit PictureReader(std::string_view body) : rest_(body) {}

  bool AtEnd() const { return rest_.empty(); }
  char Peek(std::size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }
  // Takes the next character when it is `c` (letters without regard to case).
  bool Take(char c);
  // A run of digits as a number; nullopt when there is none or it exceeds `limit`.
  std::optional<std::size_t> Number(std::size_t limit);
  // True when only an optional 'B' is left; it sets `blank` when the B is there.
  bool EndsWithBlankFlag(bool& blank);
  std::string_view Rest() const { return rest_; }
  void Skip(std::size_t n) { rest_.remove_prefix(n < rest_.size() ? n : rest_.size()); }

 private:
  std::string_view rest_;
};

}  // namespace kwimp::pictures
