#pragma once
// The one entry to the desktop the program runs on: its window system, keyboard, global hotkey,
// sound and the session's end. Each backend (x11/, win32/) implements OpenDesktop once;
// platform/CMakeLists.txt chooses which is built. The clipboard is Qt's on every desktop (platform/qt), and the local
// conversations, memory and directory locks are plain functions linked from the same choice.
#include <functional>
#include <memory>
#include <string>

#include "platform/hotkey.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/window_system.h"

// <windows.h> names OpenDesktopW so; included before this header it would rename ours.
#ifdef OpenDesktop
#undef OpenDesktop
#endif

namespace kwimp::desktop {

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The window system and keyboard connect on first use, so a program that only hands over to
  // its running instance or plays a sound never opens them.
  virtual window_system::WindowSystem& Windows() = 0;
  virtual keyboard::Keyboard& Keys() = 0;
  virtual sound::Sound& Sounds() = 0;
  // Connects on its first Register.
  virtual hotkey::HotkeyService& Hotkeys() = 0;

  // Empty when the window system answers; else why not, a short text for a message.
  virtual std::string WindowSystemFault() = 0;
  // Empty when keys can be sent as well; else why not.
  virtual std::string KeyboardFault() = 0;

  // Calls `onEnd`, from a thread of the desktop's own, each time the session asks the program to
  // end; another call replaces it, and an empty function stops the calls (waiting for one in
  // progress). The caller moves the work to its own thread. Where the system ends the process
  // as soon as the program has heard of the end (Windows), the desktop holds the session until
  // the handler is replaced or stopped, at most a few seconds: the program stops it once it has
  // closed, so what it saves on closing is saved.
  virtual void OnSessionEnd(std::function<void()> onEnd) = 0;
};

std::unique_ptr<Desktop> OpenDesktop();

}  // namespace kwimp::desktop
