/*
 * Runs a record pass under a modal dialog, one timer tick at a time, so the event loop can handle
 * Cancel between ticks. Run enters that loop, Opened starts the driver and then the timer, and
 * TimerTick closes the dialog once the driver wants no more ticks. Result 1 stands for completed,
 * 2 for cancelled.
 */
#include "ui/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/window_frame.h"

namespace kwimp::ui {
namespace {

constexpr int kWidth = 142, kHeight = 59;
constexpr int kTickMillis = 10;

}  // namespace

ProgressWindow::ProgressWindow(store::PassDriver& driver, const std::string& textLine, QWidget* parent)
    : QDialog(parent), driver_(driver) {
  setObjectName("PROGRESSWINDOW");
  setWindowTitle("Processing Records");
  // The empty section keeps this window's placement out of kwimp.ini.
  frame_ = new WindowFrame(this, "", false);
  Build(textLine);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Build(const std::string& textLine) {
  frame_->SetDesignedSize(kWidth, kHeight);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  frame_->Place(bar_, 15, 3, 111, 12);
  text_ = new QLabel(QString::fromStdString(textLine), this);
  text_->setAlignment(Qt::AlignCenter);
  frame_->Place(text_, 0, 17, kWidth, 10);
  percent_ = new QLabel(this);
  percent_->setAlignment(Qt::AlignCenter);
  frame_->Place(percent_, 0, 28, kWidth, 10);
  cancel_ = new QPushButton(tr("Cancel"), this);
  frame_->Place(cancel_, 45, 41, 50, 14);
  connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::reject);
  timer_ = new QTimer(this);
  timer_->setInterval(kTickMillis);
  connect(timer_, &QTimer::timeout, this, &ProgressWindow::TimerTick);
  // Open fixes the window at its current size, so the designed size has to be set before.
  frame_->Open();
  Show();
}

void ProgressWindow::Show() {
  percent_->setText(QString::fromStdString(driver_.PercentLine()));
  bar_->setValue(driver_.Completed() ? 100 : driver_.Percent());
}

void ProgressWindow::Opened() {
  // A driver that returns false here ends the dialog with 1, without a single tick.
  if (!driver_.Opened()) {
    done(1);
    return;
  }
  timer_->start();
}

void ProgressWindow::TimerTick() {
  const int shown = driver_.Percent();
  const bool goOn = driver_.Tick();
  if (driver_.Percent() != shown || !goOn) {
    Show();
    repaint();  // drawn at once: the next tick may follow without the loop drawing in between
  }
  if (!goOn) {
    timer_->stop();
    done(driver_.Completed() ? 1 : 2);
  }
}

int ProgressWindow::Run() {
  // Queued so that it runs inside exec's loop, where done can end the dialog.
  QTimer::singleShot(0, this, &ProgressWindow::Opened);
  const int response = exec() == 1 ? 1 : 2;
  // Cancelling through reject leaves the timer running; it is stopped here for every way out.
  timer_->stop();
  frame_->Close();
  return response;
}

void ProgressWindow::reject() {
  driver_.Cancel();
  done(2);
}

store::PassRunner ProgressWindowRunner(QWidget* parent) {
  // Only the pointer is captured, so the parent must outlive the runner's use.
  return [parent](store::PassDriver& driver, const std::string& textLine) {
    ProgressWindow window(driver, textLine, parent);
    return window.Run();
  };
}

}  // namespace kwimp::ui
