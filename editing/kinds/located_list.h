#pragma once
// The rows of a list read from a record file in key order, and the row a locate text selects.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace kwimp::editing {

inline constexpr int kNoRow = -1;

// The first row whose text equals `locate` (trailing blanks aside); one past the last row when
// none does; kNoRow when the locate text is blank.
template <class Row, class Text>
int LocateRow(const std::vector<Row>& rows, std::string_view locate, Text text) {
  if (text::TrimRight(locate).empty()) return kNoRow;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (text::Equal(text(rows[i]), locate)) return static_cast<int>(i);
  return static_cast<int>(rows.size());
}

}  // namespace kwimp::editing
