#include "playback/expr/char_positions.h"

#include <algorithm>

#include "platform/text.h"

namespace kwimp::expr {

CharPositions::CharPositions(std::string_view s) : s_(s) {
  ascii_ =
      std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii_) {
    count_ = s.size();
    return;
  }
  // One character at a time through text::Cut, so a character here is exactly what the fixed-
  // width text helpers count as one.
  for (std::size_t i = 0; i < s.size(); i += text::Cut(s.substr(i), 1).size())
    offsets_.push_back(i);
  count_ = offsets_.size();
  offsets_.push_back(s.size());
}

std::string_view CharPositions::Slice(std::size_t first, std::size_t n) const {
  first = std::min(first, count_);
  n = std::min(n, count_ - first);
  return s_.substr(Offset(first), Offset(first + n) - Offset(first));
}

std::size_t CharPositions::IndexAt(std::size_t offset) const {
  if (ascii_) return offset;
  return static_cast<std::size_t>(std::lower_bound(offsets_.begin(), offsets_.end(), offset) -
                                  offsets_.begin());
}

}  // namespace kwimp::expr
