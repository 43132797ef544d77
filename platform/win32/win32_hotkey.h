#pragma once
// The global hotkey on Windows: RegisterHotKey on a message-only window that a thread of the
// service's own makes and serves; WM_HOTKEY calls back on that thread. Windows ignores Num Lock,
// Caps Lock and Scroll Lock for hotkeys by itself.
#include <memory>

#include "platform/hotkey.h"

namespace kwimp::win32 {

class Win32Hotkeys final : public hotkey::HotkeyService {
 public:
  Win32Hotkeys();
  ~Win32Hotkeys() override;
  Win32Hotkeys(const Win32Hotkeys&) = delete;
  Win32Hotkeys& operator=(const Win32Hotkeys&) = delete;

  // Windows does not say which program holds a hotkey, so a taken combination is held by
  // "another program".
  hotkey::Registration Register(const hotkey::KeyCombination& combination, std::function<void()> onPressed) override;
  void Unregister() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::win32
