#pragma once
// The tree control of the main window: draws the rows with their four colours, selects the row
// under the pointer with either mouse button, and reports expand boxes and double-clicks.
#include <QTreeView>
#include <functional>
#include <optional>

#include "mainwin/macro_tree_model.h"

namespace kwimp::mainwin {

class MacroTreeView final : public QTreeView {
  Q_OBJECT
 public:
  explicit MacroTreeView(QWidget* parent = nullptr);

  // Shows the rows with each branch's expanded state from its level.
  void ShowRows(const std::vector<MacroTreeRow>* rows);
  void SelectRow(std::optional<std::size_t> row);
  std::optional<std::size_t> SelectedRow() const;
  MacroTreeModel& Model() { return model_; }
  // The width the shown names need, with their indentation and expand boxes.
  int NamesWidth() const { return sizeHintForColumn(0); }

 signals:
  // A row was chosen with a mouse button or the keyboard; `rightButton` for the right button.
  void rowChosen(bool rightButton);
  void rowDoubleClicked();
  void rowExpandedChanged(std::size_t row, bool expanded);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawHeaderInSystemColours();

  MacroTreeModel model_;
  bool restoring_ = false;
};

}  // namespace kwimp::mainwin
