#pragma once
// The window system through the Win32 API, call for call. The calls are safe from any thread,
// so the keyboard's worker shares the object; only Title on a window of this process waits for
// that window's thread (it sends WM_GETTEXT).
#include <string>

#include "platform/window_system.h"

namespace kwimp::win32 {

class Win32WindowSystem final : public window_system::WindowSystem {
 public:
  using WindowHandle = window_system::WindowHandle;

  WindowHandle Foreground() const override;
  std::string Title(WindowHandle window) const override;
  std::string ClassName(WindowHandle window) const override;
  std::string ProgramName(WindowHandle window) const override;
  std::vector<WindowHandle> Descendants(WindowHandle window) const override;
  std::vector<WindowHandle> TopLevelWindows() const override;
  WindowHandle Parent(WindowHandle window) const override;
  WindowHandle FirstChild(WindowHandle window) const override;
  WindowHandle Owner(WindowHandle window) const override;
  WindowHandle Desktop() const override;
  window_system::Rect ScreenRect(WindowHandle window) const override;
  bool BelongsToThisProcess(WindowHandle window) const override;
  // The same root window, the same process, or the same root owner (a dialog or tool window
  // owned, directly or through others, by the other's window).
  bool SameApplication(WindowHandle a, WindowHandle b) const override;
  // Restores a minimized window; gets past the foreground lock by attaching to the thread that
  // holds the foreground, and failing that by an injected Alt tap (which gives this process the
  // last input event).
  bool Activate(WindowHandle window) override;
  bool SetTopmost(WindowHandle window, bool topmost) override;
  // WS_EX_NOACTIVATE: Wine then also passes a window manager's offer of the focus on.
  bool SetActivatable(WindowHandle window, bool activatable) override;
  bool RestoreWithoutActivating(WindowHandle window) override;

  // The top-level window that holds the keyboard focus, where keys go at this moment;
  // kNoWindow when no program has it.
  WindowHandle FocusedTopLevel() const;
};

}  // namespace kwimp::win32
