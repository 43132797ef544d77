#pragma once
// The Options window's list of kinds: every Kind record, sorted by description, with the flag
// that greys it and the position to read it again by.
#include <optional>
#include <string>
#include <vector>

#include "store/file_use.h"

namespace kwimp::options {

struct KindRow {
  std::string desc;
  std::string extension;
  bool disabled = false;
  std::string position;  // in the Kind file
};

enum class KindLoad { kLoaded, kCloseWindow };

// Reads the Kind file in identifier order, then sorts by description. A failed read other than
// the end of the file shows warning 35 for "Kind" and asks the window to close. The Kind buffer
// is left as it was.
KindLoad LoadKindRows(store::Session& session, std::vector<KindRow>& rows);

// The row whose description is `desc`, as the description key compares them.
std::optional<std::size_t> RowWithDescription(const std::vector<KindRow>& rows, const std::string& desc);

// Reads the row's record into the Kind buffer; false (with the "Stop" box) when it cannot.
bool ReadKindRow(store::Session& session, const KindRow& row);

}  // namespace kwimp::options
