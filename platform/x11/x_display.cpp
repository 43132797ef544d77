#include "platform/x11/x_display.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace kwimp::x11 {
namespace {

// Errors come from requests about windows that were destroyed meanwhile; each call checks its
// own result, so the error itself needs no handling.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::mutex trapInUse;
// The handler may run in any thread's Xlib call; the trapped display's errors arrive only in the
// calls of the thread that holds the trap, which alone touches trappedError.
std::atomic<Display*> trappedDisplay{nullptr};
std::atomic<XErrorHandler> handlerBeforeTrap{nullptr};
int trappedError = 0;

int TrapError(Display* display, XErrorEvent* error) {
  if (display != trappedDisplay.load()) {
    const XErrorHandler before = handlerBeforeTrap.load();
    return before ? before(display, error) : 0;
  }
  if (trappedError == 0) trappedError = error->error_code;
  return 0;
}

}  // namespace

void DisplayCloser::operator()(_XDisplay* display) const {
  if (display) XCloseDisplay(display);
}

DisplayPtr Connect(const std::string& name) {
  static std::once_flag handlerInstalled;
  std::call_once(handlerInstalled, [] { XSetErrorHandler(IgnoreError); });
  return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

ErrorTrap::ErrorTrap(_XDisplay* display) : lock_(trapInUse), display_(display) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  trappedError = 0;
  trappedDisplay = display_;
  handlerBeforeTrap = XSetErrorHandler(TrapError);
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(handlerBeforeTrap.load());
  trappedDisplay = nullptr;
}

int ErrorTrap::Sync() {
  XSync(display_, False);
  return trappedError;
}

}  // namespace kwimp::x11
