#pragma once
// Inspection and activation of other programs' windows: enough to follow the IDE from outside
// (foreground window, titles, class names, child windows) and to keep our own window above it.
// Shaped so that Win32 implements it call for call (GetForegroundWindow, GetWindowText,
// GetClassName, EnumChildWindows, EnumWindows, GetParent, GetWindow, GetDesktopWindow,
// GetWindowRect, SetForegroundWindow, SetWindowPos with HWND_TOPMOST).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwimp::window_system {

// An opaque window handle (an HWND or an X window id); 0 is no window.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// Class names are cut to this many characters, and titles where a list or the IDE tracking
// holds them; Title itself gives up to kMaxTitle, which the stroke function AWT reads.
inline constexpr std::size_t kMaxText = 254;
inline constexpr std::size_t kMaxTitle = 1999;

// Screen coordinates in pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The window the user works in; kNoWindow when there is none.
  virtual WindowHandle Foreground() const = 0;
  // UTF-8, at most kMaxTitle characters; empty for no title or an unknown window.
  virtual std::string Title(WindowHandle window) const = 0;
  virtual std::string ClassName(WindowHandle window) const = 0;
  // The file name, without directory, of the executable that runs the window's program
  // ("geany", "notepad.exe"); empty when the system does not say (an unknown window, a program
  // on another machine, one whose process may not be looked at).
  virtual std::string ProgramName(WindowHandle window) const = 0;
  // Children, their children and so on, depth first, in the order the system reports them.
  virtual std::vector<WindowHandle> Descendants(WindowHandle window) const = 0;
  // The application windows directly below the desktop.
  virtual std::vector<WindowHandle> TopLevelWindows() const = 0;
  // kNoWindow for a top-level window.
  virtual WindowHandle Parent(WindowHandle window) const = 0;
  virtual WindowHandle FirstChild(WindowHandle window) const = 0;
  // The window a dialog or tool window belongs to; kNoWindow when none.
  virtual WindowHandle Owner(WindowHandle window) const = 0;
  virtual WindowHandle Desktop() const = 0;
  // The window's rectangle on the screen; all zero for an unknown window.
  virtual Rect ScreenRect(WindowHandle window) const = 0;
  // Whether the window was made by this process (its dialogs and hidden helper windows too).
  virtual bool BelongsToThisProcess(WindowHandle window) const = 0;
  // True when both windows belong to one application: the same top-level window, the same
  // process, or one is a dialog (transient window, window group member) of the other's
  // top-level window. An application's own dialogs are part of it for keys sent to it.
  virtual bool SameApplication(WindowHandle a, WindowHandle b) const = 0;

  // Brings the window to the front with the keyboard focus; false when it does not exist.
  virtual bool Activate(WindowHandle window) = 0;
  // Puts the window into the topmost band or takes it out, without moving, sizing or activating
  // it; false when it does not exist or is not on the screen yet.
  virtual bool SetTopmost(WindowHandle window, bool topmost) = 0;
  // Whether the window takes the focus when it is clicked or a window manager offers it; while
  // it does not, the focus stays where it is. False where the system has no such setting.
  virtual bool SetActivatable(WindowHandle /*window*/, bool /*activatable*/) { return false; }
  // Brings a minimized window back without activating it or giving it the keyboard focus, in its
  // place in the topmost band; false where the system cannot, or when the window does not exist.
  virtual bool RestoreWithoutActivating(WindowHandle /*window*/) { return false; }
};

// Whether keys meant for `target` may go to `window`: it is the target or a window of the
// target's application. No window is never the target's.
inline bool BelongsToTarget(const WindowSystem& windows, WindowHandle window, WindowHandle target) {
  return window != kNoWindow && target != kNoWindow && (window == target || windows.SameApplication(window, target));
}

}  // namespace kwimp::window_system
