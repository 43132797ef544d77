#include "editing/kinds/browse_kinds.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include "editing/kinds/tree_rows.h"
#include "platform/text.h"
#include "settings/kwimp_ini.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

// The designed window, in dialog units.
// The list holds a description of 40 characters beside the "Extension" header.
constexpr int kWidth = 280, kHeight = 160;
constexpr int kListWidth = 226, kButtonLeft = 236, kButtonWidth = 40, kButtonHeight = 14;
const QColor kGrey(128, 128, 128);

}  // namespace

void RunBrowseKinds(KindFormServices services, QWidget* parent) {
  BrowseKinds browse(services.session, KindFormOnScreen(services, parent), parent);
  if (browse.Start()) browse.exec();
  browse.Finish();
}

BrowseKinds::BrowseKinds(store::Session& session, KindForm form, QWidget* parent)
    : QDialog(parent), model_(session, std::move(form)) {
  setObjectName("BROWSEKINDS$WINDOW");
  setWindowTitle(tr("Kinds of Kwimps"));
  frame_ = new ui::WindowFrame(this, settings::ini::kBrowseKinds);
}

bool BrowseKinds::Start() {
  if (!model_.Open()) return false;
  Build();
  if (!model_.Fill()) return false;
  ShowRows();
  list_->setFocus();
  return true;
}

void BrowseKinds::Finish() {
  if (shown_) frame_->Close();
}

void BrowseKinds::Build() {
  frame_->SetDesignedSize(kWidth, kHeight);
  list_ = new QTreeWidget(this);
  list_->setColumnCount(2);
  list_->setHeaderLabels({tr("Desc"), tr("Extension")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  frame_->Place(list_, 4, 4, kListWidth, kHeight - 8);
  close_ = new QPushButton(tr("Close"), this);
  insert_ = new QPushButton(tr("&Insert"), this);
  insert_->setToolTip(tr("Inserts a new one"));
  change_ = new QPushButton(tr("&Change"), this);
  change_->setToolTip(tr("Changes the selection with a different one"));
  delete_ = new QPushButton(tr("&Delete"), this);
  delete_->setToolTip(tr("Deletes the selection"));
  int y = kHeight - 4 * (kButtonHeight + 2) - 2;
  for (QPushButton* b : {insert_, change_, delete_, close_}) {
    frame_->Place(b, kButtonLeft, y, kButtonWidth, kButtonHeight);
    b->setAutoDefault(false);
    y += kButtonHeight + 2;
  }
  // The list takes these keys and does nothing with them.
  for (QKeySequence key : {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::Key_Delete),
                           QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
    new QShortcut(key, list_, [] {}, Qt::WidgetShortcut);

  frame_->Anchor(list_, ui::kAnchorWidth | ui::kAnchorHeight);
  // "Close" keeps to the right edge with the others, so a widened list never runs under it.
  for (QPushButton* b : {insert_, change_, delete_, close_}) frame_->Anchor(b, ui::kAnchorLeft | ui::kAnchorTop);
  frame_->Open();

  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ChooseRow(item); });
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ChooseRow(item); });
  connect(close_, &QPushButton::clicked, this, [this] { done(settings::kRequestCancelled); });
  connect(insert_, &QPushButton::clicked, this, [this] { AfterForm(model_.Insert()); });
  connect(change_, &QPushButton::clicked, this, [this] { AfterForm(model_.Change()); });
  connect(delete_, &QPushButton::clicked, this, [this] { AfterForm(model_.Delete()); });
}

void BrowseKinds::ShowRows() {
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (const KindRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(list_, {QString::fromStdString(std::string(text::TrimRight(row.desc))),
                                             QString::fromStdString(std::string(text::TrimRight(row.extension)))});
    if (row.disabled)
      for (int column = 0; column < 2; ++column) item->setForeground(column, kGrey);
  }
  FitColumns(list_);
  change_->setEnabled(false);
  delete_->setEnabled(false);
  ShowSelectedRow(list_, model_.Selected());
  // The row shown selected is the chosen one: Change and Delete act on it.
  ChooseRow(list_->currentItem());
}

void BrowseKinds::ChooseRow(QTreeWidgetItem* item) {
  if (!item || !model_.Choose(list_->indexOfTopLevelItem(item))) return;
  change_->setEnabled(true);
  delete_->setEnabled(true);
}

void BrowseKinds::AfterForm(bool filled) {
  if (!filled) {
    done(settings::kRequestCancelled);
    return;
  }
  ShowRows();
  list_->setFocus();
}

void BrowseKinds::showEvent(QShowEvent* event) {
  shown_ = true;
  QDialog::showEvent(event);
}

}  // namespace kwimp::editing
