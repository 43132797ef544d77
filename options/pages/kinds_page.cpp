#include "options/pages/kinds_page.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editing/kinds/kind_placeholder.h"
#include "editing/kinds/tree_rows.h"
#include "platform/text.h"
#include "settings/process_settings.h"

namespace kwimp::options {
namespace {

constexpr int kDisabledRole = Qt::UserRole + 1;

// A disabled kind keeps its grey when selected: the bar is grey instead of the highlight. It is
// drawn as the row's background, since a style may draw a selection in colours of its own
// rather than the palette's (Windows' does).
class KindRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kDisabledRole).toBool() || !(option->state & QStyle::State_Selected)) return;
    option->state &= ~QStyle::State_Selected;
    option->backgroundBrush = kDisabledKindColour;
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::HighlightedText));
  }
};

// The width at which the list shows every column whole, the vertical scroll bar beside them.
int WholeColumnsWidth(const QTreeWidget* list) {
  const QHeaderView* header = list->header();
  const int last = list->columnCount() - 1;
  int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < last; ++c) width += header->sectionSize(c);
  return width + std::max(header->sectionSizeHint(last),
                          static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(last));
}

QString Shown(const std::string& s) { return QString::fromStdString(std::string(text::TrimRight(s))); }

QPushButton* Button(QWidget* parent, const char* text, const char* tip) {
  auto* b = new QPushButton(QObject::tr(text), parent);
  b->setToolTip(QObject::tr(tip));
  b->setAutoDefault(false);  // Enter in a field of the other tab is no Insert
  return b;
}

}  // namespace

KindsPage::KindsPage(store::Session& session, UpdateKindFn updateKind, QWidget* parent)
    : QWidget(parent), session_(session), updateKind_(std::move(updateKind)) {
  list_ = new QTreeWidget(this);
  list_->setColumnCount(2);
  list_->setHeaderLabels({tr("Desc"), tr("Ext")});
  list_->setRootIsDecorated(false);
  list_->setItemDelegate(new KindRowDelegate(list_));
  list_->installEventFilter(this);
  insert_ = Button(this, "&Insert", "Inserts a new one");
  change_ = Button(this, "&Change", "Changes the selection with a different one");
  delete_ = Button(this, "&Delete", "Deletes the selection");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {insert_, change_, delete_}) buttons->addWidget(b);
  buttons->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addWidget(list_);
  column->addLayout(buttons);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &KindsPage::ChooseSelectedRow);
  connect(insert_, &QPushButton::clicked, this, [this] { RunForm(settings::kInsertRecord); });
  connect(change_, &QPushButton::clicked, this, [this] { RunForm(settings::kChangeRecord); });
  connect(delete_, &QPushButton::clicked, this, [this] { RunForm(settings::kDeleteRecord); });
}

void KindsPage::LockChangeAndDelete() {
  change_->setEnabled(false);
  delete_->setEnabled(false);
}

bool KindsPage::Fill() {
  LockChangeAndDelete();
  const QSignalBlocker quiet(list_);
  list_->clear();
  if (LoadKindRows(session_, rows_) == KindLoad::kCloseWindow) return false;
  if (rows_.empty()) {
    session_.store.Kind().desc.clear();
    remembered_.clear();
    return true;
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const QString desc = Shown(editing::ShownDescription(rows_[i].desc));
    auto* item = new QTreeWidgetItem(list_, {desc, Shown(rows_[i].extension)});
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    for (int c = 0; c < 2; ++c) {
      item->setData(c, kDisabledRole, rows_[i].disabled);
      if (rows_[i].disabled) item->setForeground(c, kDisabledKindColour);
    }
  }
  editing::FitColumns(list_);
  list_->setMinimumWidth(WholeColumnsWidth(list_));
  if (!text::TrimRight(remembered_).empty())
    if (const auto row = RowWithDescription(rows_, remembered_)) list_->setCurrentItem(list_->topLevelItem(int(*row)));
  // The row shown selected is the chosen one: Change and Delete act on it.
  ChooseSelectedRow();
  return true;
}

void KindsPage::ChooseSelectedRow() {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  const KindRow& row = rows_[selected.front()->data(0, Qt::UserRole).toULongLong()];
  if (!ReadKindRow(session_, row)) return;
  remembered_ = session_.store.Kind().desc;
  change_->setEnabled(true);
  delete_->setEnabled(true);
}

bool KindsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::FocusIn) ChooseSelectedRow();
  return QWidget::eventFilter(watched, event);
}

void KindsPage::RunForm(int request) {
  store::Store& s = session_.store;
  std::string reselect;
  if (request == settings::kInsertRecord) {
    s.ForgetCurrent(store::File::Kind);
    s.ClearRecord(store::File::Kind);
  } else {
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    if (!ReadKindRow(session_, rows_[selected.front()->data(0, Qt::UserRole).toULongLong()])) return;
    reselect = s.Kind().desc;
  }
  if (updateKind_) updateKind_(request, s.Kind());
  // After an insert the new kind's row; after a change or a delete the row chosen before, if
  // its description is still there.
  remembered_ = request == settings::kInsertRecord ? s.Kind().desc : reselect;
  LockChangeAndDelete();
  if (!Fill()) {
    emit closeRequested();
    return;
  }
  list_->setFocus();
}

}  // namespace kwimp::options
