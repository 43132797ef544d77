#include "tests/platform_x11/x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace kwimp::testing {
namespace {

// Reads the display number Xvfb writes to -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int keepFd) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Whatever happens to the test, its children go with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    execvp(args[0], args.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() { Stop(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Stop();
    pid_ = other.pid_;
    other.pid_ = -1;
  }
  return *this;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void ChildProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!Eventually([&] { return waitpid(pid_, nullptr, WNOHANG) != 0; }, std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

std::string XSession::MissingPrograms() {
  std::string missing;
  for (const char* program : {"Xvfb", "openbox"})
    if (!OnPath(program)) missing += std::string(missing.empty() ? "" : ", ") + program;
  return missing;
}

XSession::XSession() {
  if (const char* d = std::getenv("DISPLAY")) previousDisplay_ = d;
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  server_ = ChildProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                          "1024x768x24"},
                         fds[1]);
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0], std::chrono::seconds(20));
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  windowManager_ = ChildProcess({"openbox", "--sm-disable"});
  XProbe probe(display_);
  if (!Eventually([&] { return probe.WindowManagerRunning(); }, std::chrono::seconds(20)) ||
      !probe.WindowManagerManagesWindows(std::chrono::seconds(20)))
    error_ = "openbox did not start on " + display_;
}

XSession::~XSession() {
  windowManager_.Stop();
  server_.Stop();
  if (previousDisplay_.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
}

void XSessionSuite::SetUpTestSuite() {
  if (XSession::MissingPrograms().empty()) session = new XSession();
}

void XSessionSuite::TearDownTestSuite() {
  delete session;
  session = nullptr;
}

void XSessionSuite::SetUp() {
  if (!session) GTEST_SKIP() << "needs " << XSession::MissingPrograms() << " (not installed)";
  ASSERT_TRUE(session->Started()) << session->Error();
}

XProbe::XProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XProbe::~XProbe() {
  if (display_) XCloseDisplay(display_);
}

bool XProbe::WindowManagerRunning() {
  if (!display_) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  const bool ok = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type,
                                     &format, &count, &after, &data) == Success &&
                  count == 1;
  if (data) XFree(data);
  return ok;
}

bool XProbe::WindowManagerManagesWindows(std::chrono::milliseconds timeout) {
  // A window mapped while openbox is still starting is never managed, so each try maps a new one.
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  auto managed = [&](Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, w, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type != None;
  };
  return Eventually(
      [&] {
        const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display_, w);
        XSync(display_, False);
        const bool ok = Eventually([&] { return managed(w); }, std::chrono::milliseconds(500));
        XDestroyWindow(display_, w);
        XSync(display_, False);
        return ok;
      },
      timeout);
}

std::vector<std::string> XProbe::PressedModifiers() {
  std::vector<std::string> out;
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  XModifierKeymap* mods = XGetModifierMapping(display_);
  for (int i = 0; i < 8 * mods->max_keypermod; ++i) {
    const KeyCode keycode = mods->modifiermap[i];
    if (keycode != 0 && (keys[keycode / 8] & (1 << (keycode % 8)))) {
      const char* name = XKeysymToString(XkbKeycodeToKeysym(display_, keycode, 0, 0));
      out.push_back(name ? name : std::to_string(keycode));
    }
  }
  XFreeModifiermap(mods);
  return out;
}

unsigned long XProbe::FocusWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

std::vector<unsigned long> XProbe::KeyboardMapping() {
  int first = 0, last = 0, per = 0;
  XDisplayKeycodes(display_, &first, &last);
  KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per);
  std::vector<unsigned long> out(syms, syms + (last - first + 1) * per);
  XFree(syms);
  return out;
}

bool XProbe::CapsLockOn() {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  return (state.locked_mods & LockMask) != 0;
}

void XProbe::SetCapsLock(bool on) {
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XSync(display_, False);
}

void XProbe::SetNumLock(bool on) {
  const unsigned mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
  XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
  XSync(display_, False);
}

void XProbe::SetKeyDown(const std::string& keysymName, bool down) {
  const KeyCode keycode = XKeysymToKeycode(display_, XStringToKeysym(keysymName.c_str()));
  XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
  XSync(display_, False);
}

unsigned long XProbe::CreateHiddenWindow(bool namesThisProcess) {
  const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
  if (namesThisProcess) {
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  }
  XSync(display_, False);
  return w;
}

bool XProbe::OnScreen(unsigned long window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

bool XProbe::Managed(unsigned long window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  const bool ok = XGetWindowProperty(display_, window, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                     &after, &data) == Success &&
                  type != None;
  if (data) XFree(data);
  return ok;
}

namespace {

// The child of the root that holds `window`: the frame the window manager put around it.
Window RootChildOf(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

}  // namespace

bool XProbe::StackedAbove(unsigned long upper, unsigned long lower) {
  const Window a = RootChildOf(display_, upper), b = RootChildOf(display_, lower);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (a == 0 || b == 0 || !XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return false;
  // The root's children come bottom to top.
  int at = -1, bt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == a) at = static_cast<int>(i);
    if (children[i] == b) bt = static_cast<int>(i);
  }
  if (children) XFree(children);
  return at >= 0 && bt >= 0 && at > bt;
}

bool XProbe::HasState(unsigned long window, const std::string& state) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom wanted = XInternAtom(display_, state.c_str(), False);
  bool found = false;
  if (XGetWindowProperty(display_, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

void XProbe::SetProcessId(unsigned long window, unsigned long pid) {
  XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(display_, False);
}

}  // namespace kwimp::testing
