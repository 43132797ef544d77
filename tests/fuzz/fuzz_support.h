#pragma once
// What the fuzz targets share: an evaluator with the stroke names bound to harmless fakes, and a
// keyboard that only counts, so long repeat counts cost no memory.
#include <string>

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/keyboard.h"
#include "playback/expr/evaluator.h"
#include "playback/stroke/evaluate.h"
#include "playback/stroke/stroke_names.h"

namespace kwimp::fuzz {

// A message box that answers OK and keeps nothing.
class OkMessageBox final : public msgbox::MessageBox {
 public:
  int Show(const msgbox::Request&) override { return msgbox::kOk; }
};

// Built per input: a fresh evaluator has an empty cache, so memory does not grow over a run.
class FuzzEvaluator {
 public:
  FuzzEvaluator() {
    clipboard_.text = "line 1\r\nline 2 {ENTER}";
    stroke::StrokeValues values;
    values.parm1 = [] { return std::string("Cust"); };
    values.parm2 = [] { return std::string("2"); };
    values.me = [] { return std::string("Bob"); };
    values.srceExt = [] { return std::string("CLW"); };
    stroke::BindStrokeNames(evaluator_, values,
                            {clipboard_, box_, [] { return std::string("Editor - MAIN.CLW"); }, [] {}});
  }

  expr::Evaluator& evaluator() { return evaluator_; }
  stroke::Evaluate AsFunction() {
    return [this](std::string_view e) { return evaluator_.Evaluate(e); };
  }

 private:
  fake::MemoryClipboard clipboard_;
  OkMessageBox box_;
  expr::Evaluator evaluator_;
};

class CountingKeyboard final : public keyboard::Keyboard {
 public:
  void InjectText(std::string_view text) override { chars += text.size(); }
  void InjectKey(int) override { ++keys; }
  void SetTarget(window_system::WindowHandle) override {}
  void DropPending() override {}
  keyboard::Delivery Result() const override { return keyboard::Delivery::kDelivered; }
  keyboard::Delivery Await(std::chrono::milliseconds) const override { return Result(); }
  std::size_t chars = 0;
  std::size_t keys = 0;
};

}  // namespace kwimp::fuzz
