/*
 * Turns a message request into a modal QMessageBox and the user's click back into one of the
 * request's button values. The table supplies label and role for each value, and a map filled
 * while the buttons are added leads from the clicked button to its value.
 */
#include "ui/qt_message_box.h"

#include "ui/front_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace kwimp::ui {
namespace {

struct ButtonLabel {
  int value;
  const char* label;
  QMessageBox::ButtonRole role;
};

// The values are bits that a request combines into one mask; buttons are added in table order.
constexpr ButtonLabel kButtons[] = {
    {msgbox::kOk, "OK", QMessageBox::AcceptRole},        {msgbox::kYes, "&Yes", QMessageBox::YesRole},
    {msgbox::kNo, "&No", QMessageBox::NoRole},           {msgbox::kAbort, "&Abort", QMessageBox::DestructiveRole},
    {msgbox::kRetry, "&Retry", QMessageBox::AcceptRole}, {msgbox::kIgnore, "&Ignore", QMessageBox::AcceptRole},
    {msgbox::kCancel, "Cancel", QMessageBox::RejectRole}, {msgbox::kHelp, "&Help", QMessageBox::HelpRole},
};

QMessageBox::Icon IconOf(msgbox::Icon icon) {
  switch (icon) {
    case msgbox::Icon::kInformation: return QMessageBox::Information;
    case msgbox::Icon::kExclamation: return QMessageBox::Warning;
    case msgbox::Icon::kQuestion: return QMessageBox::Question;
    case msgbox::Icon::kError: return QMessageBox::Critical;
    case msgbox::Icon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int QtMessageBox::Show(const msgbox::Request& request) {
  // Without a parent of its own, the box looks up the front window anew at each call.
  QMessageBox box(parent_ ? parent_ : FrontWindow());
  box.setWindowTitle(QString::fromStdString(request.caption));
  // A '|' in the text marks a line break: "a|b" shows as two lines.
  box.setText(QString::fromStdString(request.text).replace('|', '\n'));
  box.setIcon(IconOf(request.icon));
  std::map<QAbstractButton*, int> values;
  // A mask of 0 still gives an OK button.
  const int buttons = request.buttons ? request.buttons : msgbox::kOk;
  for (const auto& b : kButtons) {
    if (!(buttons & b.value)) continue;
    QPushButton* button = box.addButton(QString::fromUtf8(b.label), b.role);
    values[button] = b.value;
    if (b.value == request.defaultButton) box.setDefaultButton(button);
    // Escape and the close box then count as a click on Cancel.
    if (b.value == msgbox::kCancel) box.setEscapeButton(button);
  }
  box.exec();
  const auto it = values.find(box.clickedButton());
  // Closed without a button: the answer a cancel would give, else the default.
  if (it != values.end()) return it->second;
  return (buttons & msgbox::kCancel) ? msgbox::kCancel : request.defaultButton;
}

}  // namespace kwimp::ui
