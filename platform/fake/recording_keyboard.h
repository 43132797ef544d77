#pragma once
// A keyboard that records what it is asked to type, for tests and dry runs. Given a window
// system, it applies the target rule of a real keyboard to each key at once: a key whose target
// is not in front is refused instead of recorded (there is no waiting: nothing else changes the
// scripted foreground meanwhile). Without one, every key is delivered.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window_system.h"

namespace kwimp::fake {

struct TextAction {
  std::string text;
  bool operator==(const TextAction&) const = default;
};
struct KeyAction {
  int code;
  bool operator==(const KeyAction&) const = default;
};
using KeyboardAction = std::variant<TextAction, KeyAction>;

class RecordingKeyboard final : public keyboard::Keyboard {
 public:
  explicit RecordingKeyboard(const window_system::WindowSystem* windows = nullptr) : windows_(windows) {}

  void InjectText(std::string_view text) override {
    if (Admit()) actions.emplace_back(std::in_place_type<TextAction>, TextAction{std::string(text)});
  }
  void InjectKey(int code) override {
    if (Admit()) actions.emplace_back(std::in_place_type<KeyAction>, KeyAction{code});
  }
  void SetTarget(window_system::WindowHandle window) override { target = window; }
  void SetPace(keyboard::Pace p) override { pace = p; }
  void DropPending() override {
    ++drops;
    refused = false;
    pending = false;
  }
  keyboard::Delivery Result() const override {
    return refused   ? keyboard::Delivery::kRefused
           : pending ? keyboard::Delivery::kPending
                     : keyboard::Delivery::kDelivered;
  }
  keyboard::Delivery Await(std::chrono::milliseconds) const override { return Result(); }

  std::vector<KeyboardAction> actions;
  window_system::WindowHandle target = window_system::kNoWindow;
  keyboard::Pace pace = keyboard::Pace::kByWindow;
  bool refused = false;  // a test may also set it, as a real keyboard would after a switch
  bool pending = false;  // set by a test: keys still on their way
  int drops = 0;         // DropPending calls

 private:
  bool Admit() {
    if (!refused && windows_ && target != window_system::kNoWindow)
      refused = !window_system::BelongsToTarget(*windows_, windows_->Foreground(), target);
    return !refused;
  }

  const window_system::WindowSystem* windows_;
};

}  // namespace kwimp::fake
