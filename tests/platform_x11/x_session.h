#pragma once
// A private X desktop for end-to-end tests: Xvfb on a free display and openbox on it, child
// programs that are stopped when the test is done (or when the test process dies), and probes
// of the server's keyboard and window state on a connection of their own.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/eventually.h"

struct _XDisplay;

namespace kwimp::testing {

// Runs a program until destruction (SIGTERM, then SIGKILL).
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const std::vector<std::string>& argv, int keepFd = -1);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t pid() const { return pid_; }
  bool Running();
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Whether an executable of that name is on $PATH.
bool OnPath(const std::string& program);

class XSession {
 public:
  // The programs the session needs that are not installed; empty when all are.
  static std::string MissingPrograms();

  // Starts Xvfb and openbox and points $DISPLAY at them.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Started() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }

 private:
  ChildProcess server_;
  ChildProcess windowManager_;
  std::string display_;
  std::string previousDisplay_;
  std::string error_;
};

// A test suite on one private X desktop, started before its first test and stopped after its
// last. Each test is skipped where Xvfb or openbox is missing; a SetUp of its own calls this one
// first and returns when IsSkipped() || HasFatalFailure().
class XSessionSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static inline XSession* session = nullptr;
};

// Looks at and touches the server's state the way a user or another program would.
class XProbe {
 public:
  explicit XProbe(const std::string& display);
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  bool Connected() const { return display_ != nullptr; }
  bool WindowManagerRunning();
  // Maps a window of its own and waits until the window manager manages it: from then on it
  // treats new windows as a user's.
  bool WindowManagerManagesWindows(std::chrono::milliseconds timeout);
  // Names of the modifier keys that are down (XQueryKeymap).
  std::vector<std::string> PressedModifiers();
  // The window with the keyboard focus.
  unsigned long FocusWindow();
  // Every keysym of every keycode, to compare the keyboard mapping before and after.
  std::vector<unsigned long> KeyboardMapping();
  bool CapsLockOn();
  void SetCapsLock(bool on);
  void SetNumLock(bool on);
  // Presses or releases a key by keysym name, as a user holding it would.
  void SetKeyDown(const std::string& keysymName, bool down);
  // An unmapped top-level window of this connection, naming this process in _NET_WM_PID or not
  // (as toolkits' hidden helper windows do not).
  unsigned long CreateHiddenWindow(bool namesThisProcess);
  // Whether the window is mapped and all its ancestors are (on the screen, if not covered).
  bool OnScreen(unsigned long window);
  // Whether the window manager has taken the window on (it carries WM_STATE).
  bool Managed(unsigned long window);
  // Whether the window manager's frame around `upper` lies above the one around `lower`.
  bool StackedAbove(unsigned long upper, unsigned long lower);
  // Whether _NET_WM_STATE of the window holds the named atom.
  bool HasState(unsigned long window, const std::string& state);
  // Sets _NET_WM_PID, as a toolkit does on every window it makes.
  void SetProcessId(unsigned long window, unsigned long pid);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace kwimp::testing
