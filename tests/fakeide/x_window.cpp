#include "tests/fakeide/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace kwimp::fakeide {
namespace {

void SetCardinal(Display* d, Window w, const char* property, Atom type, long value) {
  XChangeProperty(d, w, XInternAtom(d, property, False), type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

void SetTitle(Display* d, Window w, const std::string& title) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  const int length = static_cast<int>(title.size());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, bytes, length);
  XChangeProperty(d, w, XA_WM_NAME, XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
}

void SetClass(Display* d, Window w, const std::string& className) {
  std::string name = className;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(d, w, &hint);
}

void SetOwnerProcess(Display* d, Window w) {
  SetCardinal(d, w, "_NET_WM_PID", XA_CARDINAL, static_cast<long>(getpid()));
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  XTextProperty machine{};
  char* hosts[] = {host};
  if (XStringListToTextProperty(hosts, 1, &machine)) {
    XSetWMClientMachine(d, w, &machine);
    XFree(machine.value);
  }
}

void RequestActive(Display* d, Window w, Window current) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // from an application
  e.xclient.data.l[1] = CurrentTime;
  e.xclient.data.l[2] = static_cast<long>(current);
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

}  // namespace kwimp::fakeide
