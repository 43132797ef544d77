#include "ui/front_window.h"

#include <QApplication>
#include <QWidget>

namespace kwimp::ui {

QWidget* FrontWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // A minimized owner would take the new window out of sight with it on some systems.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if ((type == Qt::Window || type == Qt::Dialog) && w->isVisible() && !w->isMinimized()) return w;
  }
  return nullptr;
}

}  // namespace kwimp::ui
