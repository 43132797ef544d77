#pragma once
// One X connection per user of it, opened with an error handler that tolerates windows
// vanishing between two calls (the default handler would end the program).
#include <memory>
#include <mutex>
#include <string>

struct _XDisplay;

namespace kwimp::x11 {

struct DisplayCloser {
  void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

// Connects to `name` ($DISPLAY when empty); null when no X server answers.
DisplayPtr Connect(const std::string& name);

// While it lives, the errors the server reports for requests on `display` are caught for
// Sync() instead of ignored (errors of other connections go on to the handler that was set).
// One trap at a time in the process: a second waits for the first to end.
class ErrorTrap {
 public:
  explicit ErrorTrap(_XDisplay* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has handled every request sent so far; the first error code it
  // reported since the trap was set (BadAccess, ...), 0 when none.
  int Sync();

 private:
  std::unique_lock<std::mutex> lock_;
  _XDisplay* display_;
};

}  // namespace kwimp::x11
