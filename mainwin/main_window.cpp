#include "mainwin/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include "app/instance_service.h"
#include "platform/termination.h"

namespace kwimp::mainwin {

Main::Main(MainOptions options) : options_(std::move(options)) {
  setWindowTitle("Kwimp");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Kwimp is running.")));
}

Main::~Main() = default;

void Main::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (instanceService_) return;
  // The worker thread only posts; the window is touched on its own thread.
  instanceService_ = app::OfferInstanceService(options_.programPath, [this] {
    QMetaObject::invokeMethod(this, &Main::BringToFront, Qt::QueuedConnection);
  });
}

void Main::BringToFront() {
  showNormal();
  raise();
  activateWindow();
}

int RunMain(const MainOptions& options) {
  Main window(options);
  // The end of the session closes the window the way Exit does, so its closing steps run.
  const auto closeDown = [&window] { QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection); };
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, closeDown);
  QSocketNotifier* notifier = nullptr;
  if (const int fd = termination::SignalDescriptor(); fd >= 0) {
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [closeDown] {
      termination::Acknowledge();
      closeDown();
    });
  }
  window.show();
  return QApplication::exec();
}

}  // namespace kwimp::mainwin
