#pragma once
// The row a list model selected, made the current row of its widget: none for kNoRow or for one
// past the last row.
#include <QTreeWidget>

namespace kwimp::editing {

inline void ShowSelectedRow(QTreeWidget* list, int row) {
  list->setCurrentItem(row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr);
}

}  // namespace kwimp::editing
