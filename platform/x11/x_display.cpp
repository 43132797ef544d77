#include "platform/x11/x_display.h"

#include <X11/Xlib.h>

#include <mutex>

namespace kwimp::x11 {
namespace {

// Errors come from requests about windows that were destroyed meanwhile; each call checks its
// own result, so the error itself needs no handling.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void DisplayCloser::operator()(_XDisplay* display) const {
  if (display) XCloseDisplay(display);
}

DisplayPtr Connect(const std::string& name) {
  static std::once_flag handlerInstalled;
  std::call_once(handlerInstalled, [] { XSetErrorHandler(IgnoreError); });
  return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

}  // namespace kwimp::x11
