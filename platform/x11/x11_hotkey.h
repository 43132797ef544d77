#pragma once
// The global hotkey on X11: a passive grab of the key on the root window, once for each state of
// Num Lock, Caps Lock and Scroll Lock, so that the combination works whichever of them is on.
// The grabs and the events live on an X connection of the service's own, read by its own thread,
// which calls back.
#include <memory>
#include <string>

#include "platform/hotkey.h"

namespace kwimp::x11 {

class X11Hotkeys final : public hotkey::HotkeyService {
 public:
  // Connects to `displayName` ($DISPLAY when empty) on the first Register.
  explicit X11Hotkeys(std::string displayName = {});
  ~X11Hotkeys() override;
  X11Hotkeys(const X11Hotkeys&) = delete;
  X11Hotkeys& operator=(const X11Hotkeys&) = delete;

  // The server does not say which client holds a grab, so a taken combination is held by
  // "another program".
  hotkey::Registration Register(const hotkey::KeyCombination& combination, std::function<void()> onPressed) override;
  void Unregister() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::x11
