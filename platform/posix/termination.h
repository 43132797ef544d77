#pragma once
// The end of the desktop session as a POSIX process sees it: SIGTERM or SIGHUP.
#include <functional>
#include <memory>

namespace kwimp::termination {

class Watch {
 public:
  virtual ~Watch() = default;
};

// Installs the signal handlers once and calls `onEnd` from a thread of its own (never inside the
// handler) each time the session asks the program to end, until the returned object is
// destroyed; destruction waits for a call in progress. Null when the watch cannot be set up.
std::unique_ptr<Watch> WatchSignals(std::function<void()> onEnd);

}  // namespace kwimp::termination
