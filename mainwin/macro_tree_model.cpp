#include "mainwin/macro_tree_model.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>

namespace kwimp::mainwin {
namespace {

// The list's colours stand for roles of the system palette, so that they stay readable in every
// system colour scheme (high contrast too): blue for a macro that can be sent is a link, silver
// for one that cannot is disabled text, aqua on the selection is the selected text.
QColor SystemColorOf(std::uint32_t rgb) {
  const QPalette palette = QGuiApplication::palette();
  switch (rgb) {
    case kBlue: return palette.color(QPalette::Active, QPalette::Link);
    case kSilver: return palette.color(QPalette::Disabled, QPalette::Text);
    case kAqua: return palette.color(QPalette::Active, QPalette::HighlightedText);
    default: return QColor::fromRgb(static_cast<QRgb>(rgb));
  }
}

QVariant Brush(const RowColor& c) {
  if (!c.rgb) return {};
  return QBrush(SystemColorOf(*c.rgb));
}

// The selected row's ground: silver there is the selection of a row that cannot be sent.
QVariant SelectionBrush(const RowColor& c) {
  if (!c.rgb) return {};
  const QPalette palette = QGuiApplication::palette();
  return QBrush(*c.rgb == kSilver ? palette.color(QPalette::Disabled, QPalette::Highlight) : SystemColorOf(*c.rgb));
}

}  // namespace

MacroTreeModel::MacroTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void MacroTreeModel::SetRows(const std::vector<MacroTreeRow>* rows) {
  beginResetModel();
  rows_ = rows;
  nodes_.assign(rows ? rows->size() : 0, Node{});
  top_.clear();
  // The chain of open ancestors, by depth, as the list is walked once.
  std::vector<int> chain;
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    const int depth = std::abs((*rows_)[i].Level);
    while (!chain.empty() && std::abs((*rows_)[chain.back()].Level) >= depth) chain.pop_back();
    Node& n = nodes_[i];
    n.parent = chain.empty() ? -1 : chain.back();
    auto& siblings = n.parent < 0 ? top_ : nodes_[n.parent].children;
    n.position = static_cast<int>(siblings.size());
    siblings.push_back(i);
    chain.push_back(i);
  }
  endResetModel();
}

QModelIndex MacroTreeModel::IndexOfRow(std::size_t row) const {
  if (row >= nodes_.size()) return {};
  return createIndex(nodes_[row].position, 0, static_cast<quintptr>(row));
}

std::optional<std::size_t> MacroTreeModel::RowOf(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() >= nodes_.size()) return std::nullopt;
  return static_cast<std::size_t>(index.internalId());
}

QModelIndex MacroTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const auto& siblings = parent.isValid() ? nodes_[parent.internalId()].children : top_;
  if (row >= static_cast<int>(siblings.size())) return {};
  return createIndex(row, 0, static_cast<quintptr>(siblings[row]));
}

QModelIndex MacroTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const int p = nodes_[child.internalId()].parent;
  return p < 0 ? QModelIndex() : createIndex(nodes_[p].position, 0, static_cast<quintptr>(p));
}

int MacroTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(parent.isValid() ? nodes_[parent.internalId()].children.size() : top_.size());
}

int MacroTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant MacroTreeModel::data(const QModelIndex& index, int role) const {
  const auto row = RowOf(index);
  if (!row || !rows_) return {};
  const MacroTreeRow& r = (*rows_)[*row];
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(r.Name);
    case Qt::ForegroundRole: return Brush(r.TextColor);
    case Qt::BackgroundRole: return Brush(r.BackColor);
    case kSelTextColorRole: return Brush(r.SelTextColor);
    case kSelBackColorRole: return SelectionBrush(r.SelBackColor);
    case kRowRole: return static_cast<qulonglong>(*row);
    default: return {};
  }
}

QVariant MacroTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return tr("Name");
  return {};
}

}  // namespace kwimp::mainwin
