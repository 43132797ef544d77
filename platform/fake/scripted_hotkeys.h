#pragma once
// A hotkey service for tests: combinations that other programs hold are set beforehand, and a
// test presses the registered combination itself. Presses call back on the test's own thread.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/hotkey.h"

namespace kwimp::fake {

class ScriptedHotkeys final : public hotkey::HotkeyService {
 public:
  hotkey::Registration Register(const hotkey::KeyCombination& combination, std::function<void()> onPressed) override {
    Unregister();
    if (std::string why = hotkey::UnusableAsHotkey(combination); !why.empty())
      return {hotkey::Outcome::kInvalid, std::move(why)};
    const auto holder = takenBy.find(hotkey::FormatKeyCombination(combination));
    if (holder != takenBy.end()) return {hotkey::Outcome::kTaken, holder->second};
    registered_ = combination;
    onPressed_ = std::move(onPressed);
    return {hotkey::Outcome::kRegistered, {}};
  }

  void Unregister() override {
    registered_.reset();
    onPressed_ = nullptr;
  }

  // A press of `combination` as the system delivers it: only the registered one calls back.
  // Returns whether it did.
  bool Press(const hotkey::KeyCombination& combination) {
    if (!registered_ || *registered_ != combination || !onPressed_) return false;
    onPressed_();
    return true;
  }

  const std::optional<hotkey::KeyCombination>& Registered() const { return registered_; }

  // Combinations other programs hold, by their text form, and the holder's name to report.
  std::map<std::string, std::string> takenBy;

 private:
  std::optional<hotkey::KeyCombination> registered_;
  std::function<void()> onPressed_;
};

}  // namespace kwimp::fake
