// The Linux desktop: X11 windows and XTest keys, libcanberra sounds, the session's end from
// SIGTERM and SIGHUP.
#include <cstdlib>

#include "platform/desktop.h"
#include "platform/posix/termination.h"
#include "platform/x11/canberra_sound.h"
#include "platform/x11/x11_hotkey.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_system.h"

namespace kwimp::desktop {
namespace {

std::string DisplayFault(const char* what) {
  const char* display = std::getenv("DISPLAY");
  return std::string(what) + " (DISPLAY is " + (display ? "\"" + std::string(display) + "\"" : "not set") + ")";
}

class X11Desktop final : public Desktop {
 public:
  window_system::WindowSystem& Windows() override { return OpenWindows(); }
  keyboard::Keyboard& Keys() override { return OpenKeys(); }
  sound::Sound& Sounds() override { return sound_; }
  hotkey::HotkeyService& Hotkeys() override { return hotkeys_; }

  std::string WindowSystemFault() override {
    return OpenWindows().Connected() ? std::string() : DisplayFault("no X display");
  }
  std::string KeyboardFault() override {
    return OpenWindows().Connected() && OpenKeys().Available() ? std::string()
                                                               : DisplayFault("no X display with the XTest extension");
  }

  void OnSessionEnd(std::function<void()> onEnd) override {
    watch_.reset();  // the old handler is done with before the new one starts
    if (onEnd) watch_ = termination::WatchSignals(std::move(onEnd));
  }

 private:
  x11::X11WindowSystem& OpenWindows() {
    if (!windows_) windows_ = std::make_unique<x11::X11WindowSystem>();
    return *windows_;
  }
  x11::X11Keyboard& OpenKeys() {
    if (!keys_) keys_ = std::make_unique<x11::X11Keyboard>();
    return *keys_;
  }

  x11::CanberraSound sound_;
  x11::X11Hotkeys hotkeys_;
  std::unique_ptr<x11::X11WindowSystem> windows_;
  std::unique_ptr<x11::X11Keyboard> keys_;
  std::unique_ptr<termination::Watch> watch_;  // stopped first, before the services it may reach
};

}  // namespace

std::unique_ptr<Desktop> OpenDesktop() { return std::make_unique<X11Desktop>(); }

}  // namespace kwimp::desktop
