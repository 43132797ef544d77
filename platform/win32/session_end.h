#pragma once
// The end of the Windows session as a program sees it: WM_QUERYENDSESSION and WM_ENDSESSION,
// which the system sends to every top-level window, hidden ones included; and the installer's
// request to close (running_mark.h), which ends the program the same way.
#include <functional>
#include <memory>

namespace kwimp::win32 {

class SessionEndWatch {
 public:
  virtual ~SessionEndWatch() = default;
};

// A hidden top-level window on a thread of its own answers that the session may end, and calls
// `onEnd` on that thread when it does end, until the returned object is destroyed (which waits
// for a call in progress). Since the system ends the process once the end is answered, the
// answer waits, at most a few seconds, until the returned object is destroyed: the program lets
// it go once it has closed. The installer's request calls `onEnd` without holding anything.
// Null when the window cannot be made.
std::unique_ptr<SessionEndWatch> WatchSessionEnd(std::function<void()> onEnd);

}  // namespace kwimp::win32
