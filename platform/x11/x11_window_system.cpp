#include "platform/x11/x11_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "platform/text.h"
#include "platform/x11/utf8.h"
#include "platform/x11/x_display.h"

namespace kwimp::x11 {
namespace {

using window_system::kNoWindow;
using window_system::Rect;

constexpr long kSourcePager = 2;  // EWMH source indication: a pager, exempt from focus stealing rules
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr int kMaxTransientHops = 8;

// The children of a window in the order the server reports them (bottom of the stack first).
std::vector<Window> Children(Display* d, Window w) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return {};
  std::vector<Window> out(children, children + count);
  if (children) XFree(children);
  return out;
}

Window ParentOf(Display* d, Window w) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// A whole property as bytes (8-bit formats) or longs (32-bit formats, as Xlib returns them).
struct Property {
  Atom type = 0;
  int format = 0;
  std::vector<unsigned char> bytes;
  std::vector<unsigned long> longs;
};

std::optional<Property> ReadProperty(Display* d, Window w, Atom name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, name, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success ||
      type == 0) {
    if (data) XFree(data);
    return std::nullopt;
  }
  Property p{type, format, {}, {}};
  if (format == 8) p.bytes.assign(data, data + count);
  if (format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    p.longs.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return p;
}

// The bits of a resource id that one X client numbers its own resources with; the rest names
// the client. The same for every client of a server; Xlib keeps it private, XCB tells it.
unsigned long ResourceIdMask(const std::string& displayName) {
  xcb_connection_t* c = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), nullptr);
  const xcb_setup_t* setup = xcb_connection_has_error(c) ? nullptr : xcb_get_setup(c);
  const unsigned long mask = setup ? setup->resource_id_mask : 0;
  xcb_disconnect(c);
  return mask;
}

std::string HostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

struct X11WindowSystem::Impl {
  DisplayPtr display;
  std::string displayName;
  Atom netActiveWindow = 0, netWmName = 0, utf8String = 0, wmState = 0, netWmState = 0,
       netWmStateAbove = 0, netSupportingWmCheck = 0, netWmPid = 0;
  // Resource ids of the X client that made this process's windows, once one was seen.
  mutable std::optional<unsigned long> ownClient;
  mutable std::optional<unsigned long> resourceMask;

  // FocusedTopLevelAgain's memory: the focus window last seen and its top-level.
  std::optional<Window> lastFocus;
  X11WindowSystem::WindowHandle lastFocusTop = kNoWindow;

  Display* d() const { return display.get(); }
  Window Root() const { return DefaultRootWindow(d()); }
  bool Exists(Window w) const {
    XWindowAttributes attributes;
    return w != 0 && XGetWindowAttributes(d(), w, &attributes);
  }
  bool HasWmState(Window w) const { return ReadProperty(d(), w, wmState).has_value(); }

  unsigned long ClientBits(Window w) const {
    if (!resourceMask) resourceMask = ResourceIdMask(displayName);
    return w & ~*resourceMask;
  }

  // The first window at or below `w` that the window manager manages.
  Window ClientBelow(Window w, int depth = 0) const {
    if (HasWmState(w)) return w;
    if (depth >= 3) return 0;
    for (Window child : Children(d(), w))
      if (Window client = ClientBelow(child, depth + 1)) return client;
    return 0;
  }

  // The top-level client a window belongs to: its own ancestor with WM_STATE, or the client
  // inside the window-manager frame it belongs to.
  Window TopLevelOf(Window w) const {
    for (Window cur = w; cur != 0 && cur != Root();) {
      if (HasWmState(cur)) return cur;
      const Window parent = ParentOf(d(), cur);
      if (parent == Root()) {
        const Window client = ClientBelow(cur);
        return client ? client : cur;
      }
      cur = parent;
    }
    return 0;
  }

  // The process that made a window, with the machine it runs on; 0 when the window does not say.
  std::pair<unsigned long, std::string> Process(Window w) const {
    const auto pid = ReadProperty(d(), w, netWmPid);
    if (!pid || pid->longs.empty()) return {0, {}};
    const auto machine = ReadProperty(d(), w, XA_WM_CLIENT_MACHINE);
    return {pid->longs[0], machine ? std::string(machine->bytes.begin(), machine->bytes.end()) : std::string()};
  }

  // Whether this process made the window (by Process); nullopt when the window does not say.
  std::optional<bool> MadeByThisProcess(Window w) const {
    const auto [pid, machine] = Process(w);
    if (pid == 0) return std::nullopt;
    return pid == static_cast<unsigned long>(getpid()) && (machine.empty() || machine == HostName());
  }

  Window Group(Window w) const {
    XWMHints* hints = XGetWMHints(d(), w);
    if (!hints) return 0;
    const Window group = (hints->flags & WindowGroupHint) ? hints->window_group : 0;
    XFree(hints);
    return group;
  }

  // Whether `owner` is reached from `dialog` by following WM_TRANSIENT_FOR.
  bool TransientFor(Window dialog, Window owner) const {
    for (int hop = 0; hop < kMaxTransientHops; ++hop) {
      Window next = 0;
      if (!XGetTransientForHint(d(), dialog, &next) || next == 0 || next == Root()) return false;
      dialog = TopLevelOf(next);
      if (dialog == owner) return true;
    }
    return false;
  }

  bool WindowManagerRunning() const {
    const auto check = ReadProperty(d(), Root(), netSupportingWmCheck);
    return check && !check->longs.empty() && Exists(check->longs[0]);
  }

  void SendToRoot(Window about, Atom message, std::initializer_list<long> data) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = message;
    e.xclient.format = 32;
    int i = 0;
    for (long value : data) e.xclient.data.l[i++] = value;
    XSendEvent(d(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d());
  }

  std::string TitleText(Window w) const {
    if (auto name = ReadProperty(d(), w, netWmName); name && name->type == utf8String)
      return std::string(name->bytes.begin(), name->bytes.end());
    XTextProperty property{};
    if (!XGetWMName(d(), w, &property) || !property.value) return {};
    std::string out;
    const std::string_view raw(reinterpret_cast<const char*>(property.value), property.nitems);
    if (property.encoding == XA_STRING) {
      out = Latin1ToUtf8(raw);
    } else if (property.encoding == utf8String) {
      out = std::string(raw);
    } else {
      char** list = nullptr;
      int count = 0;
      if (Xutf8TextPropertyToTextList(d(), &property, &list, &count) >= Success && list && count > 0)
        out = list[0];
      else
        out = std::string(raw);
      if (list) XFreeStringList(list);
    }
    XFree(property.value);
    return out;
  }
};

X11WindowSystem::X11WindowSystem(const std::string& displayName) : impl_(std::make_unique<Impl>()) {
  impl_->display = Connect(displayName);
  impl_->displayName = displayName;
  if (!impl_->display) return;
  Display* d = impl_->d();
  impl_->netActiveWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  impl_->netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  impl_->utf8String = XInternAtom(d, "UTF8_STRING", False);
  impl_->wmState = XInternAtom(d, "WM_STATE", False);
  impl_->netWmState = XInternAtom(d, "_NET_WM_STATE", False);
  impl_->netWmStateAbove = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  impl_->netSupportingWmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  impl_->netWmPid = XInternAtom(d, "_NET_WM_PID", False);
}

X11WindowSystem::~X11WindowSystem() = default;

bool X11WindowSystem::Connected() const { return impl_->display != nullptr; }

X11WindowSystem::WindowHandle X11WindowSystem::Foreground() const {
  if (!Connected()) return kNoWindow;
  // Window managers set the active window to 0 for a moment during every switch; the input
  // focus still tells where the user is.
  if (auto active = ReadProperty(impl_->d(), impl_->Root(), impl_->netActiveWindow);
      active && !active->longs.empty() && active->longs[0] != 0 && impl_->Exists(active->longs[0]))
    return active->longs[0];
  return FocusedTopLevel();
}

X11WindowSystem::WindowHandle X11WindowSystem::FocusedTopLevel() const {
  if (!Connected()) return kNoWindow;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(impl_->d(), &focus, &revert);
  if (focus == None || focus == PointerRoot) return kNoWindow;
  // The window manager parks the focus on a window of its own when no program has it.
  const Window top = impl_->TopLevelOf(focus);
  return impl_->HasWmState(top) ? top : kNoWindow;
}

X11WindowSystem::WindowHandle X11WindowSystem::FocusedTopLevelAgain() {
  if (!Connected()) return kNoWindow;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(impl_->d(), &focus, &revert);
  if (focus == None || focus == PointerRoot) return kNoWindow;
  if (impl_->lastFocus && focus == *impl_->lastFocus) return impl_->lastFocusTop;
  const Window top = impl_->TopLevelOf(focus);
  impl_->lastFocus = focus;
  impl_->lastFocusTop = impl_->HasWmState(top) ? top : kNoWindow;
  return impl_->lastFocusTop;
}

void X11WindowSystem::ForgetFocus() { impl_->lastFocus.reset(); }

bool X11WindowSystem::SameApplication(WindowHandle a, WindowHandle b) const {
  if (!Connected() || !impl_->Exists(a) || !impl_->Exists(b)) return false;
  const Window topA = impl_->TopLevelOf(a);
  const Window topB = impl_->TopLevelOf(b);
  if (topA == 0 || topB == 0) return false;
  if (topA == topB) return true;
  const auto processA = impl_->Process(topA);
  if (processA.first != 0 && processA == impl_->Process(topB)) return true;
  const Window groupA = impl_->Group(topA);
  const Window groupB = impl_->Group(topB);
  if ((groupA != 0 && (groupA == groupB || groupA == topB)) || (groupB != 0 && groupB == topA)) return true;
  return impl_->TransientFor(topA, topB) || impl_->TransientFor(topB, topA);
}

std::string X11WindowSystem::Title(WindowHandle w) const {
  if (!Connected() || !impl_->Exists(w)) return {};
  return text::Cut(impl_->TitleText(w), window_system::kMaxTitle);
}

std::string X11WindowSystem::ClassName(WindowHandle w) const {
  if (!Connected() || !impl_->Exists(w)) return {};
  XClassHint hint{};
  if (!XGetClassHint(impl_->d(), w, &hint)) return {};
  std::string out = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return text::Cut(out, window_system::kMaxText);
}

std::string X11WindowSystem::ProgramName(WindowHandle w) const {
  if (!Connected() || !impl_->Exists(w)) return {};
  const Window top = impl_->TopLevelOf(w);
  const auto [pid, machine] = impl_->Process(top ? top : w);
  // A process number of another machine names some unrelated process here.
  if (pid == 0 || (!machine.empty() && machine != HostName())) return {};
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : text::Cut(exe.filename().string(), window_system::kMaxText);
}

std::vector<X11WindowSystem::WindowHandle> X11WindowSystem::Descendants(WindowHandle w) const {
  std::vector<WindowHandle> out;
  if (!Connected() || w == 0) return out;
  std::function<void(Window)> walk = [&](Window parent) {
    for (Window child : Children(impl_->d(), parent)) {
      out.push_back(child);
      walk(child);
    }
  };
  walk(w);
  return out;
}

std::vector<X11WindowSystem::WindowHandle> X11WindowSystem::TopLevelWindows() const {
  std::vector<WindowHandle> out;
  if (!Connected()) return out;
  for (Window child : Children(impl_->d(), impl_->Root())) {
    const Window client = impl_->ClientBelow(child);
    out.push_back(client ? client : child);
  }
  return out;
}

X11WindowSystem::WindowHandle X11WindowSystem::Parent(WindowHandle w) const {
  if (!Connected() || w == 0 || impl_->HasWmState(w)) return kNoWindow;
  const Window parent = ParentOf(impl_->d(), w);
  return parent == impl_->Root() ? kNoWindow : parent;
}

X11WindowSystem::WindowHandle X11WindowSystem::FirstChild(WindowHandle w) const {
  if (!Connected()) return kNoWindow;
  if (w == impl_->Root()) {
    const auto top = TopLevelWindows();
    return top.empty() ? kNoWindow : top.front();
  }
  const auto children = Children(impl_->d(), w);
  return children.empty() ? kNoWindow : children.front();
}

X11WindowSystem::WindowHandle X11WindowSystem::Owner(WindowHandle w) const {
  Window owner = 0;
  if (!Connected() || w == 0 || !XGetTransientForHint(impl_->d(), w, &owner)) return kNoWindow;
  return owner;
}

X11WindowSystem::WindowHandle X11WindowSystem::Desktop() const {
  return Connected() ? impl_->Root() : kNoWindow;
}

Rect X11WindowSystem::ScreenRect(WindowHandle w) const {
  XWindowAttributes attributes;
  if (!Connected() || w == 0 || !XGetWindowAttributes(impl_->d(), w, &attributes)) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(impl_->d(), w, impl_->Root(), 0, 0, &x, &y, &child)) return {};
  return Rect{x, y, attributes.width, attributes.height};
}

bool X11WindowSystem::BelongsToThisProcess(WindowHandle w) const {
  if (!Connected() || !impl_->Exists(w)) return false;
  const Window top = impl_->TopLevelOf(w);
  if (const auto made = impl_->MadeByThisProcess(top ? top : w)) {
    if (*made) impl_->ownClient = impl_->ClientBits(w);
    return *made;
  }
  // Toolkits make hidden helper windows (selection owners, client leaders) that name no process;
  // they belong to the X client that made one of this process's windows.
  if (!impl_->ownClient) {
    for (WindowHandle candidate : TopLevelWindows())
      if (impl_->MadeByThisProcess(candidate).value_or(false)) impl_->ownClient = impl_->ClientBits(candidate);
  }
  return impl_->ownClient && *impl_->ownClient == impl_->ClientBits(w);
}

bool X11WindowSystem::Activate(WindowHandle w) {
  if (!Connected() || !impl_->Exists(w)) return false;
  const Window top = impl_->TopLevelOf(w);
  if (top == 0) return false;
  if (impl_->WindowManagerRunning()) {
    impl_->SendToRoot(top, impl_->netActiveWindow, {kSourcePager, CurrentTime, 0});
  } else {
    XRaiseWindow(impl_->d(), top);
    XSetInputFocus(impl_->d(), top, RevertToParent, CurrentTime);
    XFlush(impl_->d());
  }
  return true;
}

bool X11WindowSystem::SetTopmost(WindowHandle w, bool topmost) {
  if (!Connected() || !impl_->Exists(w)) return false;
  const Window top = impl_->TopLevelOf(w);
  if (top == 0) return false;
  // Until the window manager manages the window, its _NET_WM_STATE belongs to the program that
  // maps it: a rewrite from this connection can cross that program's own (a maximized state
  // was lost so). The caller tries again later.
  if (!impl_->HasWmState(top)) return false;
  // A managed window: the window manager changes the state and the stacking, nothing else.
  impl_->SendToRoot(top, impl_->netWmState,
                    {topmost ? kStateAdd : kStateRemove, static_cast<long>(impl_->netWmStateAbove), 0, 1});
  return true;
}

}  // namespace kwimp::x11
