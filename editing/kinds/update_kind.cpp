#include "editing/kinds/update_kind.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "editing/kinds/tree_rows.h"
#include "platform/text.h"
#include "settings/kwimp_ini.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

// The designed window, in dialog units.
constexpr int kWidth = 200, kHeight = 170;
constexpr int kButtonTop = 152, kButtonWidth = 40, kButtonHeight = 14;
constexpr int kExtensionWidth = 3, kDescWidth = 40;

void ShowBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace

FormResponse<store::KindRecord> RunUpdateKind(KindFormServices services, FormRequest<store::KindRecord> request,
                                              QWidget* parent) {
  services.session.store.Kind() = std::move(request.record);
  int response = settings::kRequestCancelled;
  {
    UpdateKind form(services, request.request, parent);
    if (form.Start()) form.exec();
    response = form.Finish();
  }
  return {response, services.session.store.Kind()};
}

KindForm KindFormOnScreen(KindFormServices services, QWidget* parent) {
  return [services, parent](FormRequest<store::KindRecord> request) {
    return RunUpdateKind(services, std::move(request), parent);
  };
}

UpdateKind::UpdateKind(KindFormServices services, int request, QWidget* parent)
    : QDialog(parent), model_(services.session, services.box, services.clipboard, request, ShowBusy) {
  setObjectName("UPDATEKIND$QUICKWINDOW");
  setWindowTitle(tr("Update the Kind File"));
  frame_ = new ui::WindowFrame(this, settings::ini::kUpdateKind);
}

UpdateKind::~UpdateKind() { model_.Close(); }

bool UpdateKind::Start() {
  if (model_.Open() == KindFormStep::kClosed) return false;
  Build();
  setWindowTitle(QString::fromStdString(model_.Title()));
  Display();
  if (!model_.FillMacros()) return false;
  ShowMacros();
  extension_->setFocus();
  return true;
}

int UpdateKind::Finish() {
  if (shown_) frame_->Close();
  return model_.Close();
}

void UpdateKind::Build() {
  frame_->SetDesignedSize(kWidth, kHeight);
  auto* extensionPrompt = new QLabel(tr("Extension"), this);
  frame_->Place(extensionPrompt, 6, 6, 36, 10);
  extension_ = new QLineEdit(this);
  extension_->setMaxLength(kExtensionWidth);
  frame_->Place(extension_, 44, 5, 24, 11);
  extensionPrompt->setBuddy(extension_);
  auto* descPrompt = new QLabel(tr("Desc:"), this);
  frame_->Place(descPrompt, 6, 20, 36, 10);
  desc_ = new QLineEdit(this);
  desc_->setMaxLength(kDescWidth);
  frame_->Place(desc_, 44, 19, 150, 11);
  descPrompt->setBuddy(desc_);
  macros_ = new QTreeWidget(this);
  macros_->setColumnCount(1);
  macros_->setHeaderLabels({tr("Applicable Macros")});
  macros_->setRootIsDecorated(false);
  macros_->setUniformRowHeights(true);
  frame_->Place(macros_, 6, 34, kWidth - 12, 114);
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(tr("Cancel"), this);
  help_ = new QPushButton(tr("Help"), this);
  int x = kWidth - 3 * (kButtonWidth + 2) - 4;
  for (QPushButton* b : {ok_, cancel_, help_}) {
    frame_->Place(b, x, kButtonTop, kButtonWidth, kButtonHeight);
    x += kButtonWidth + 2;
  }
  disabled_ = new QCheckBox(tr("Disabled"), this);
  frame_->Place(disabled_, 6, kButtonTop + 2, 50, 10);

  frame_->Anchor(desc_, ui::kAnchorWidth);
  frame_->Anchor(macros_, ui::kAnchorWidth | ui::kAnchorHeight);
  for (QPushButton* b : {ok_, cancel_, help_}) frame_->Anchor(b, ui::kAnchorLeft | ui::kAnchorTop);
  frame_->Anchor(disabled_, ui::kAnchorTop);
  frame_->Open();

  store::KindRecord& kind = model_.Kind();
  connect(extension_, &QLineEdit::textEdited, this,
          [&kind](const QString& t) { kind.extension = text::Cut(t.toStdString(), kExtensionWidth); });
  connect(desc_, &QLineEdit::textEdited, this,
          [&kind](const QString& t) { kind.desc = text::Cut(t.toStdString(), kDescWidth); });
  connect(disabled_, &QCheckBox::toggled, this, [&kind](bool on) { kind.disabled = on ? 1 : 0; });
  connect(macros_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    const int row = macros_->indexOfTopLevelItem(item);
    macros_->setCurrentItem(item);
    model_.SetMark(row, item->checkState(0) == Qt::Checked);
    const QSignalBlocker quiet(macros_);
    item->setCheckState(0, model_.Rows()[row].marked ? Qt::Checked : Qt::Unchecked);
  });
  connect(macros_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) model_.Reread(macros_->indexOfTopLevelItem(item));
  });
  connect(ok_, &QPushButton::clicked, this, &UpdateKind::AcceptOk);
  connect(cancel_, &QPushButton::clicked, this, [this] { done(settings::kRequestCancelled); });
}

void UpdateKind::Display() {
  const store::KindRecord& kind = model_.Kind();
  const QSignalBlocker quietDisabled(disabled_);
  extension_->setText(QString::fromStdString(std::string(text::TrimRight(kind.extension))));
  desc_->setText(QString::fromStdString(std::string(text::TrimRight(kind.desc))));
  disabled_->setChecked(kind.disabled != 0);
}

void UpdateKind::ShowMacros() {
  const QSignalBlocker quiet(macros_);
  macros_->clear();
  for (const MacroRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(macros_, {QString::fromStdString(row.name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.marked ? Qt::Checked : Qt::Unchecked);
  }
  FitColumns(macros_);  // a long name scrolls instead of being cut
  ShowSelectedRow(macros_, model_.Selected());
}

void UpdateKind::AcceptOk() {
  if (model_.Ok() == KindFormOk::kClose) {
    done(model_.Response());
    return;
  }
  Display();
  extension_->setFocus();
}

void UpdateKind::showEvent(QShowEvent* event) {
  shown_ = true;
  QDialog::showEvent(event);
}

void UpdateKind::closeEvent(QCloseEvent* event) {
  setResult(settings::kRequestCancelled);
  QDialog::closeEvent(event);
}

}  // namespace kwimp::editing
