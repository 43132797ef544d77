#include "editing/key_code_wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "app/window_frame.h"
#include "playback/stroke/keycode_source.h"

namespace kwimp::editing {
namespace {

constexpr int kWidth = 180, kHeight = 72;

}  // namespace

KeyCodeWaitWindow::KeyCodeWaitWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("KEYCODEWAIT$WINDOW");
  setWindowTitle("Kwimp !");
  // No placement is kept for this window.
  auto* frame = new app::WindowFrame(this, "", false);
  frame->SetDesignedSize(kWidth, kHeight);
  auto* note = new QLabel(
      "Creating a TPS file using the KEYCODES.CLW file. \nThis is a one time thing.\n\nPlease Wait.", this);
  frame->Place(note, 6, 4, kWidth - 12, 38);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  frame->Place(bar_, 6, 46, 90, 10);
  last_ = new QLineEdit(this);
  last_->setReadOnly(true);
  last_->setMaxLength(static_cast<int>(stroke::kKeyNameWidth));
  frame->Place(last_, 100, 46, kWidth - 106, 10);
  frame->Open();
}

// Only the drawing: the palette's timer must not track or type halfway through the import.
void KeyCodeWaitWindow::Paint() {
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

void KeyCodeWaitWindow::Show() {
  show();
  Paint();
}

void KeyCodeWaitWindow::Progress(int percent, std::string_view lastName) {
  bar_->setValue(percent);
  last_->setText(QString::fromUtf8(lastName.data(), static_cast<int>(lastName.size())));
  Paint();
}

void KeyCodeWaitWindow::Hide() { hide(); }

}  // namespace kwimp::editing
