#pragma once
// Character positions in UTF-8 text, for the functions that count in characters (LEN, SUB,
// INSTRING ...). Pure ASCII text, the usual case, needs no table.
#include <cstddef>
#include <string_view>
#include <vector>

namespace kwimp::expr {

class CharPositions {
 public:
  explicit CharPositions(std::string_view s);

  std::size_t Count() const { return count_; }
  // Byte offset of the character with 0-based index i; Count() gives the end of the text.
  std::size_t Offset(std::size_t i) const { return ascii_ ? i : offsets_[i]; }
  // Characters [first, first + n) of the text; both are cut to the text.
  std::string_view Slice(std::size_t first, std::size_t n) const;
  // The character index at a byte offset that starts a character.
  std::size_t IndexAt(std::size_t offset) const;

 private:
  std::string_view s_;
  bool ascii_ = true;
  std::size_t count_ = 0;
  std::vector<std::size_t> offsets_;
};

}  // namespace kwimp::expr
