#pragma once
// The Qt face of the macro tree rows: each row's parent is the nearest row above it one level
// up, which is how a list with levels draws as a tree.
#include <QAbstractItemModel>
#include <vector>

#include "mainwin/macro_tree.h"

namespace kwimp::mainwin {

// Roles beyond Qt's own: the selected colours and the row number in the row list.
enum MacroTreeRole { kSelTextColorRole = Qt::UserRole + 1, kSelBackColorRole, kRowRole };

class MacroTreeModel final : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit MacroTreeModel(QObject* parent = nullptr);

  // Shows `rows`; the model keeps a pointer, so the rows must outlive it or be set again.
  void SetRows(const std::vector<MacroTreeRow>* rows);
  QModelIndex IndexOfRow(std::size_t row) const;
  std::optional<std::size_t> RowOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Node {
    int parent = -1;                // row number, -1 at the top
    int position = 0;               // among its parent's children
    std::vector<int> children;
  };
  const std::vector<MacroTreeRow>* rows_ = nullptr;
  std::vector<Node> nodes_;
  std::vector<int> top_;
};

}  // namespace kwimp::mainwin
