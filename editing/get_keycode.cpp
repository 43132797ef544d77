#include "editing/get_keycode.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/text.h"
#include "settings/kwimp_ini.h"
#include "ui/icons.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

using store::File;

// The designed window, in dialog units; the list is 80 units wide, as its format says.
constexpr int kWidth = 110, kHeight = 128;
constexpr int kButtonWidth = 16, kListLeft = 24, kListWidth = 82, kListHeight = 106;
constexpr int kCancelTop = 114, kCancelHeight = 12;

}  // namespace

GetKeycodeWindow::GetKeycodeWindow(store::Session& session, KeyNames names, QWidget* parent)
    : QDialog(parent), session_(session), names_(std::move(names)) {
  setObjectName("GETKEYCODE$WINDOW");
  setWindowTitle("Keycodes");
  frame_ = new ui::WindowFrame(this, settings::ini::kGetKeycode);
  Build();
}

void GetKeycodeWindow::Build() {
  frame_->SetDesignedSize(kWidth, kHeight);
  select_ = new QPushButton(this);
  select_->setIcon(ui::IconNamed("MARK2.ICO"));
  select_->setDefault(true);
  frame_->Place(select_, 4, 4, kButtonWidth, kListHeight);
  list_ = new QListWidget(this);
  frame_->Place(list_, kListLeft, 4, kListWidth, kListHeight);
  cancel_ = new QPushButton(tr("Cancel"), this);
  frame_->Place(cancel_, kListLeft, kCancelTop, kListWidth, kCancelHeight);

  frame_->Anchor(select_, ui::kAnchorHeight);
  frame_->Anchor(list_, ui::kAnchorWidth | ui::kAnchorHeight);
  frame_->Anchor(cancel_, ui::kAnchorTop | ui::kAnchorWidth);
  frame_->Open();

  for (const auto& key : names_.keys) list_->addItem(QString::fromStdString(std::string(text::TrimRight(key.name))));
  if (!names_.keys.empty()) list_->setCurrentRow(static_cast<int>(names_.picked.value_or(0)));
  connect(list_, &QListWidget::currentRowChanged, this, &GetKeycodeWindow::Choose);
  // Enter and a double click on the list count as the select button.
  connect(list_, &QListWidget::activated, this, &GetKeycodeWindow::Select);
  connect(list_, &QListWidget::doubleClicked, this, &GetKeycodeWindow::Select);
  connect(select_, &QPushButton::clicked, this, &GetKeycodeWindow::Select);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  list_->setFocus();
}

void GetKeycodeWindow::Choose(int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < names_.keys.size())
    session_.store.KeyStroke() = names_.keys[static_cast<std::size_t>(row)];
}

void GetKeycodeWindow::Select() { accept(); }

std::optional<std::string> GetKeycodeWindow::Run() {
  const bool chosen = exec() == QDialog::Accepted;
  frame_->Close();
  // An empty list has nothing to choose.
  if (!chosen || list_->currentRow() < 0) return std::nullopt;
  Choose(list_->currentRow());
  return std::string(text::TrimRight(session_.store.KeyStroke().name));
}

std::optional<std::string> GetKeycode(store::Session& session, QWidget* parent) {
  if (!session.files.Take(File::KeyStroke)) return std::nullopt;
  std::optional<std::string> chosen;
  if (auto names = ReadKeyNames(session)) {
    GetKeycodeWindow window(session, std::move(*names), parent);
    chosen = window.Run();
  }
  session.files.Give(File::KeyStroke);
  return chosen;
}

}  // namespace kwimp::editing
