#pragma once
// Modal message boxes: a text ("|" starts a new line), a caption, an icon and a set of buttons.
// The GUI answers through Qt; tests answer through platform/fake/scripted_message_box.h.
#include <string>

namespace kwimp::msgbox {

// Button values; a set is their sum, shown in this order.
enum Button : int {
  kOk = 1,
  kYes = 2,
  kNo = 4,
  kAbort = 8,
  kRetry = 16,
  kIgnore = 32,
  kCancel = 64,
  kHelp = 128,
};

enum class Icon { kNone, kInformation, kExclamation, kQuestion, kError };

struct Request {
  std::string text;
  std::string caption;
  Icon icon = Icon::kNone;
  int buttons = kOk;
  int defaultButton = kOk;
};

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Shows the box modally and returns the value of the button pressed.
  virtual int Show(const Request& request) = 0;
};

}  // namespace kwimp::msgbox
