#pragma once
// The rows of a list read from a record file in key order, and the row a locate text selects.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "store/file_use.h"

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

// Reads every record of `key`'s file in key order into its buffer, calling `row` with each
// record's position. A view that cannot be opened shows warning 36 (and the read then fails);
// a read failure other than the end shows warning 35 naming `label` and gives false.
bool ReadList(store::Session& session, store::Key key, const char* label,
              const std::function<void(const std::string& position)>& row);

}  // namespace kwimp::editing
