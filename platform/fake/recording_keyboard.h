#pragma once
// A keyboard that records what it is asked to type, for tests and dry runs.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard.h"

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
  void InjectText(std::string_view text) override {
    actions.emplace_back(std::in_place_type<TextAction>, TextAction{std::string(text)});
  }
  void InjectKey(int code) override { actions.emplace_back(std::in_place_type<KeyAction>, KeyAction{code}); }

  std::vector<KeyboardAction> actions;
};

}  // namespace kwimp::fake
