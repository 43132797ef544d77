#pragma once
// The message box on screen: Qt's QMessageBox with the program's button labels and order.
#include "platform/message_box.h"

class QWidget;

namespace kwimp::ui {

class QtMessageBox final : public msgbox::MessageBox {
 public:
  explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
  int Show(const msgbox::Request& request) override;

 private:
  QWidget* parent_;
};

}  // namespace kwimp::ui
