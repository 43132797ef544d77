#include "editing/key_code_wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimerEvent>
#include <utility>
#include <vector>

#include "playback/stroke/keycode_source.h"
#include "ui/window_frame.h"

namespace kwimp::editing {
namespace {

constexpr int kWidth = 180, kHeight = 72;

// The timer events that fall due while the window draws, held back and handed on, once each,
// when it is hidden. Qt's own flag for this (X11ExcludeTimers) is honoured on X11 only.
class HeldTimers final : public QObject {
 public:
  HeldTimers() { QCoreApplication::instance()->installEventFilter(this); }
  ~HeldTimers() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (const auto& [target, id] : held_)
      if (target) QCoreApplication::postEvent(target, new QTimerEvent(id));
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::Timer) return false;
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    for (const auto& [heldTarget, heldId] : held_)
      if (heldTarget == target && heldId == id) return true;
    held_.emplace_back(target, id);
    return true;
  }

 private:
  std::vector<std::pair<QPointer<QObject>, int>> held_;
};

}  // namespace

KeyCodeWaitWindow::KeyCodeWaitWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("KEYCODEWAIT$WINDOW");
  setWindowTitle("Kwimp !");
  // No placement is kept for this window.
  auto* frame = new ui::WindowFrame(this, "", false);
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

KeyCodeWaitWindow::~KeyCodeWaitWindow() = default;

// Only the drawing: the palette's timer must not track or type halfway through the import.
void KeyCodeWaitWindow::Paint() {
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void KeyCodeWaitWindow::Show() {
  if (!heldTimers_) heldTimers_ = std::make_unique<HeldTimers>();
  show();
  Paint();
}

void KeyCodeWaitWindow::Progress(int percent, std::string_view lastName) {
  bar_->setValue(percent);
  last_->setText(QString::fromUtf8(lastName.data(), static_cast<int>(lastName.size())));
  Paint();
}

void KeyCodeWaitWindow::Hide() {
  hide();
  heldTimers_.reset();
}

}  // namespace kwimp::editing
