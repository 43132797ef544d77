#include "tests/support/find_window.h"

#include "tests/support/eventually.h"

namespace kwimp::testing {

window_system::WindowHandle FindWindow(const window_system::WindowSystem& windows,
                                       const std::function<bool(const std::string&)>& title,
                                       std::chrono::milliseconds timeout) {
  window_system::WindowHandle found = window_system::kNoWindow;
  Eventually([&] {
    for (window_system::WindowHandle w : windows.TopLevelWindows())
      if (title(windows.Title(w))) found = w;
    return found != window_system::kNoWindow;
  }, timeout);
  return found;
}

}  // namespace kwimp::testing
