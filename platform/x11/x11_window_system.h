#pragma once
// The window system on X11 with an EWMH window manager, on a connection of its own. Top-level
// windows are the clients the window manager manages (those with WM_STATE), not its frames, and
// their rectangles leave the frame out. Use one object from one thread.
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace kwimp::x11 {

class X11WindowSystem final : public window_system::WindowSystem {
 public:
  using WindowHandle = window_system::WindowHandle;

  // Connects to `displayName` ($DISPLAY when empty). Without a connection every query answers
  // "no window" and every action fails.
  explicit X11WindowSystem(const std::string& displayName = {});
  ~X11WindowSystem() override;
  bool Connected() const;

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
  // By _NET_WM_PID; a window that names no process by the X client that made it.
  bool BelongsToThisProcess(WindowHandle window) const override;
  bool SameApplication(WindowHandle a, WindowHandle b) const override;
  bool Activate(WindowHandle window) override;
  bool SetTopmost(WindowHandle window, bool topmost) override;

  // The top-level window that holds the input focus, where keys go at this moment (the active
  // window property follows it a little later); kNoWindow when no program has the focus.
  WindowHandle FocusedTopLevel() const;
  // The same for one who asks often while the windows stay as they are (the keyboard's focus
  // check): the focus is asked every time, the top-level of a focus window seen last time is
  // not looked up again. ForgetFocus starts afresh.
  WindowHandle FocusedTopLevelAgain();
  void ForgetFocus();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::x11
