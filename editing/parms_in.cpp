#include "editing/parms_in.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "settings/kwimp_ini.h"
#include "ui/qt_text.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

// The designed window, in dialog units.
constexpr int kWidth = 377, kHeight = 179;
constexpr int kRowTop = 4, kRowStep = 11, kRowHeight = 10, kFieldWidth = 184;
constexpr int kPreviewTop = 50, kPreviewHeight = 105;
constexpr int kButtonTop = 160, kButtonWidth = 52, kButtonHeight = 14;

}  // namespace

ParmsIn::ParmsIn(playback::ParmsInFields fields, playback::ExpandFn expand, QWidget* parent)
    : QDialog(parent), model_(fields, std::move(expand)) {
  setObjectName("PARMSIN$WINDOW");
  setWindowTitle("Kwimp !");
  frame_ = new ui::WindowFrame(this, settings::ini::kParmsIn);
  Build();
}

ParmsIn::~ParmsIn() = default;

void ParmsIn::Build() {
  frame_->SetDesignedSize(kWidth, kHeight);
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setDefault(true);
  frame_->Place(ok_, kWidth - 2 * kButtonWidth - 10, kButtonTop, kButtonWidth, kButtonHeight);
  for (int n = 0; n < 4; ++n) {
    prompts_[n] = new QLabel(this);
    frame_->Place(prompts_[n], 4, kRowTop + n * kRowStep, kFieldWidth, kRowHeight);
  }
  for (int n = 0; n < 4; ++n) {
    entries_[n] = new QLineEdit(this);
    entries_[n]->setMaxLength(playback::kParameterEntryWidth);
    frame_->Place(entries_[n], 189, kRowTop + n * kRowStep, kFieldWidth, kRowHeight);
    prompts_[n]->setBuddy(entries_[n]);
    connect(entries_[n], &QLineEdit::textChanged, this, &ParmsIn::TakeEntries);
  }
  preview_ = new QPlainTextEdit(this);
  preview_->setReadOnly(true);
  preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  frame_->Place(preview_, 4, kPreviewTop, kWidth - 8, kPreviewHeight);
  cancel_ = new QPushButton(tr("Cancel"), this);
  frame_->Place(cancel_, kWidth - kButtonWidth - 4, kButtonTop, kButtonWidth, kButtonHeight);
  connect(ok_, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(2); });

  frame_->Anchor(ok_, ui::kAnchorTop);
  for (auto* p : prompts_) frame_->Anchor(p, ui::kAnchorWidth);
  for (auto* e : entries_) frame_->Anchor(e, ui::kAnchorLeft);
  frame_->Anchor(preview_, ui::kAnchorWidth | ui::kAnchorHeight);
  frame_->Anchor(cancel_, ui::kAnchorTop);
  frame_->Open();

  for (int n = 0; n < 4; ++n) {
    entries_[n]->setVisible(model_.Asked(n));
    prompts_[n]->setVisible(model_.Asked(n));
    prompts_[n]->setText(QString::fromStdString(model_.Label(n)));
    const QSignalBlocker quiet(entries_[n]);
    entries_[n]->setText(QString::fromStdString(model_.Value(n)));
  }
  preview_->setVisible(model_.PreviewShown());
  StackAskedRows();
  ShortenForHiddenRows();
  if (model_.FirstAsked() >= 0) entries_[model_.FirstAsked()]->setFocus();
  TakeEntries();
}

// The rows asked for stand from the top, in their order: the window grows shorter by the rows
// left out, and what moves up must not come to lie over a row still asked for.
void ParmsIn::StackAskedRows() {
  std::array<int, 4> rowTop{};
  for (int n = 0; n < 4; ++n) rowTop[n] = entries_[n]->y();
  int row = 0;
  for (int n = 0; n < 4; ++n) {
    if (!model_.Asked(n)) continue;
    prompts_[n]->move(prompts_[n]->x(), rowTop[row]);
    entries_[n]->move(entries_[n]->x(), rowTop[row]);
    ++row;
  }
}

void ParmsIn::ShortenForHiddenRows() {
  int removed = 0;
  for (int row : model_.HiddenRows()) {
    const QWidget* control = row == playback::kPreviewRow ? static_cast<QWidget*>(preview_) : entries_[row];
    const int h = control->height();
    for (QWidget* moved : {static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_),
                           static_cast<QWidget*>(preview_)})
      moved->move(moved->x(), moved->y() - h);
    removed += h;
  }
  if (removed == 0) return;
  // The designed size is the smallest one, less the rows this macro does not use.
  const QSize shorter(width(), height() - removed);
  setMinimumSize(minimumWidth(), minimumHeight() - removed);
  resize(shorter);
}

void ParmsIn::TakeEntries() {
  for (int n = 0; n < 4; ++n) model_.SetValue(n, entries_[n]->text().toStdString());
  if (model_.PreviewShown()) preview_->setPlainText(ui::ShownText(model_.Preview()));
}

int ParmsIn::Run() {
  const int response = exec() == 1 ? 1 : 2;
  frame_->Close();
  return response;
}

bool AskParameters(playback::ParmsInFields fields, playback::ExpandFn expand, QWidget* parent) {
  ParmsIn prompt(fields, std::move(expand), parent);
  return prompt.Run() == 1;
}

void ParmsIn::closeEvent(QCloseEvent* event) {
  setResult(2);
  QDialog::closeEvent(event);
}

}  // namespace kwimp::editing
