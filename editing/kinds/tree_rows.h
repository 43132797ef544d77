#pragma once
// Small helpers of the lists of kinds and macros.
#include <QHeaderView>
#include <QTreeWidget>

namespace kwimp::editing {

// The row a list model selected, made the current row of its widget: none for kNoRow or for one
// past the last row.
inline void ShowSelectedRow(QTreeWidget* list, int row) {
  list->setCurrentItem(row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr);
}

// Every column as wide as its header and its widest value, so neither is cut; the last one also
// fills the rest of the list.
inline void FitColumns(QTreeWidget* list) {
  list->header()->setStretchLastSection(false);
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
  list->header()->setStretchLastSection(true);
}

}  // namespace kwimp::editing
