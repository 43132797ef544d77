#include "mainwin/macro_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace kwimp::mainwin {
namespace {

// A selected row takes its own selected colours where it has them.
class RowColorDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QVariant text = index.data(kSelTextColorRole); text.isValid())
      option->palette.setBrush(QPalette::HighlightedText, text.value<QBrush>());
    if (const QVariant back = index.data(kSelBackColorRole); back.isValid())
      option->palette.setBrush(QPalette::Highlight, back.value<QBrush>());
  }
};

}  // namespace

MacroTreeView::MacroTreeView(QWidget* parent) : QTreeView(parent) {
  setModel(&model_);
  setItemDelegate(new RowColorDelegate(this));
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  DrawHeaderInSystemColours();
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setExpandsOnDoubleClick(false);
  setIndentation(12);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideRight);
  header()->setStretchLastSection(true);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (auto row = model_.RowOf(i); row && !restoring_) emit rowExpandedChanged(*row, true);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (auto row = model_.RowOf(i); row && !restoring_) emit rowExpandedChanged(*row, false);
  });
}

void MacroTreeView::DrawHeaderInSystemColours() {
  // The Windows themes draw the heading's ground themselves and its text in the palette's colour,
  // which in high contrast is white on their light ground: a style that draws both from the
  // palette keeps it readable.
  if (QStyle* style = QStyleFactory::create("Fusion")) {
    style->setParent(this);  // gone after the header, which is older
    header()->setStyle(style);
  }
}

void MacroTreeView::ShowRows(const std::vector<MacroTreeRow>* rows) {
  restoring_ = true;
  model_.SetRows(rows);
  if (rows) {
    for (std::size_t i = 0; i < rows->size(); ++i)
      if ((*rows)[i].Level > 0 && model_.rowCount(model_.IndexOfRow(i)) > 0) setExpanded(model_.IndexOfRow(i), true);
  }
  restoring_ = false;
}

void MacroTreeView::SelectRow(std::optional<std::size_t> row) {
  if (!row) {
    clearSelection();
    return;
  }
  const QModelIndex index = model_.IndexOfRow(*row);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

std::optional<std::size_t> MacroTreeView::SelectedRow() const {
  const auto selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return std::nullopt;
  return model_.RowOf(selected.front());
}

void MacroTreeView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    // The right button selects the row under the pointer too, and asks to send it.
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    emit rowChosen(true);
    return;
  }
  const auto before = SelectedRow();
  QTreeView::mousePressEvent(event);
  if (index.isValid() && event->button() == Qt::LeftButton) {
    const auto after = SelectedRow();
    if (after != before || after) emit rowChosen(false);
  }
}

void MacroTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    emit rowDoubleClicked();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void MacroTreeView::keyPressEvent(QKeyEvent* event) {
  // Insert, Delete and Ctrl+Enter belong to the tree and do nothing.
  const bool ctrlEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                         (event->modifiers() & Qt::ControlModifier);
  if (event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete || ctrlEnter) {
    event->accept();
    return;
  }
  const auto before = SelectedRow();
  QTreeView::keyPressEvent(event);
  if (SelectedRow() != before) emit rowChosen(false);
}

}  // namespace kwimp::mainwin
