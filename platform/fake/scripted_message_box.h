#pragma once
// A message box that records each request and answers from a script; with the script used up it
// presses the default button.
#include <deque>
#include <vector>

#include "platform/message_box.h"

namespace kwimp::fake {

class ScriptedMessageBox final : public msgbox::MessageBox {
 public:
  int Show(const msgbox::Request& request) override {
    shown.push_back(request);
    if (answers.empty()) return request.defaultButton;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<int> answers;
  std::vector<msgbox::Request> shown;
};

}  // namespace kwimp::fake
