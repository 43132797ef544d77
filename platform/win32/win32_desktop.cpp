// The Windows desktop: Win32 windows, SendInput keys, PlaySound sounds, the session's end from
// WM_ENDSESSION, and the mark that tells the installer this program runs.
#include <windows.h>

#include "platform/desktop.h"
#include "platform/win32/running_mark.h"
#include "platform/win32/session_end.h"
#include "platform/win32/win32_hotkey.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_window_system.h"

namespace kwimp::desktop {
namespace {

// Why this process cannot see or drive the user's windows; empty when it can.
std::string WindowStationFault() {
  const HWINSTA station = GetProcessWindowStation();
  if (!station) return "no window station";
  USEROBJECTFLAGS flags{};
  if (GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) && !(flags.dwFlags & WSF_VISIBLE))
    return "the window station is not interactive (a service's or another session's)";
  return {};
}

// Injected keys reach only the desktop that takes input; a locked session has none for us.
std::string InputDesktopFault() {
  const HDESK input = OpenInputDesktop(0, FALSE, GENERIC_READ);
  if (!input) return "no input desktop (the session is locked or belongs to another user)";
  CloseDesktop(input);
  return {};
}

class Win32Desktop final : public Desktop {
 public:
  window_system::WindowSystem& Windows() override { return windows_; }
  keyboard::Keyboard& Keys() override { return OpenKeys(); }
  sound::Sound& Sounds() override { return sound_; }
  hotkey::HotkeyService& Hotkeys() override { return hotkeys_; }

  std::string WindowSystemFault() override { return WindowStationFault(); }
  std::string KeyboardFault() override {
    std::string fault = WindowStationFault();
    return fault.empty() ? InputDesktopFault() : fault;
  }

  void OnSessionEnd(std::function<void()> onEnd) override {
    watch_.reset();  // the old handler is done with before the new one starts
    if (onEnd) watch_ = win32::WatchSessionEnd(std::move(onEnd));
  }

 private:
  win32::Win32Keyboard& OpenKeys() {
    if (!keys_) keys_ = std::make_unique<win32::Win32Keyboard>(windows_);
    return *keys_;
  }

  // From the program's start to its end, so an installer waits for a copy still starting too.
  std::unique_ptr<win32::RunningMark> mark_ = win32::MarkRunning();
  win32::Win32WindowSystem windows_;
  win32::Win32Sound sound_;
  win32::Win32Hotkeys hotkeys_;
  std::unique_ptr<win32::Win32Keyboard> keys_;  // uses windows_
  std::unique_ptr<win32::SessionEndWatch> watch_;  // stopped first, before the services it may reach
};

}  // namespace

std::unique_ptr<Desktop> OpenDesktop() { return std::make_unique<Win32Desktop>(); }

}  // namespace kwimp::desktop
