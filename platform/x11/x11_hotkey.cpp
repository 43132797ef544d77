#include "platform/x11/x11_hotkey.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/x11/key_mapping.h"
#include "platform/x11/x_display.h"

namespace kwimp::x11 {
namespace {

// Which modifier bit each key of interest sets in this server's modifier mapping.
struct ModifierMasks {
  unsigned alt = Mod1Mask;
  unsigned super = Mod4Mask;
  unsigned numLock = 0;
  unsigned scrollLock = 0;
};

ModifierMasks ReadModifierMasks(Display* display) {
  ModifierMasks masks;
  unsigned alt = 0, super = 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) return masks;
  for (int mod = 0; mod < 8; ++mod) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode keycode = map->modifiermap[mod * map->max_keypermod + k];
      if (keycode == 0) continue;
      for (int level = 0; level < 2; ++level) {
        const KeySym sym = XkbKeycodeToKeysym(display, keycode, 0, level);
        const unsigned bit = 1u << mod;
        if (sym == XK_Num_Lock) masks.numLock = bit;
        if (sym == XK_Scroll_Lock) masks.scrollLock = bit;
        if ((sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L) && !alt) alt = bit;
        if ((sym == XK_Super_L || sym == XK_Super_R) && !super) super = bit;
      }
    }
  }
  XFreeModifiermap(map);
  if (alt) masks.alt = alt;
  if (super) masks.super = super;
  return masks;
}

// The grab's modifiers, and every combination of the lock keys' bits to grab beside them.
struct GrabModifiers {
  unsigned wanted = 0;
  std::vector<unsigned> variants;
};

GrabModifiers GrabModifiersFor(unsigned modifiers, const ModifierMasks& masks) {
  GrabModifiers out;
  if (modifiers & hotkey::kCtrl) out.wanted |= ControlMask;
  if (modifiers & hotkey::kShift) out.wanted |= ShiftMask;
  if (modifiers & hotkey::kAlt) out.wanted |= masks.alt;
  if (modifiers & hotkey::kWin) out.wanted |= masks.super;
  std::vector<unsigned> locks;
  for (const unsigned lock : {static_cast<unsigned>(LockMask), masks.numLock, masks.scrollLock})
    if (lock != 0 && !(lock & out.wanted)) locks.push_back(lock);
  for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
    unsigned variant = out.wanted;
    for (std::size_t i = 0; i < locks.size(); ++i)
      if (subset & (1u << i)) variant |= locks[i];
    out.variants.push_back(variant);
  }
  return out;
}

std::string NoDisplay(const std::string& name) {
  const char* env = std::getenv("DISPLAY");
  const std::string shown = !name.empty() ? name : env ? env : "";
  return "no X display (DISPLAY is " + (shown.empty() ? std::string("not set") : "\"" + shown + "\"") + ")";
}

}  // namespace

struct X11Hotkeys::Impl {
  std::string displayName;
  DisplayPtr display;
  Window root = 0;
  int wakeRead = -1, wakeWrite = -1;
  std::thread reader;
  std::atomic<bool> stopping{false};

  std::mutex xlock;  // the connection, the grab and keyDown
  int grabbedKeycode = 0;
  std::vector<unsigned> grabbedVariants;
  bool keyDown = false;  // a press was reported and its release not seen yet

  std::mutex callbackLock;  // held while the callback runs
  std::function<void()> onPressed;

  ~Impl() {
    if (reader.joinable()) {
      stopping = true;
      Wake();
      reader.join();
    }
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
  }

  bool Open() {
    if (display) return true;
    display = Connect(displayName);
    if (!display) return false;
    root = DefaultRootWindow(display.get());
    // Held keys repeat as presses alone, so a press without a release before it is a repeat.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display.get(), True, &supported);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
      display.reset();
      return false;
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    reader = std::thread([this] { Read(); });
    return true;
  }

  // The reader reads only what the socket brings; what another thread's call moved into Xlib's
  // queue meanwhile needs a nudge.
  void Wake() const {
    const char c = 0;
    [[maybe_unused]] const auto n = write(wakeWrite, &c, 1);
  }

  void Read() {
    const int xfd = ConnectionNumber(display.get());
    while (!stopping) {
      pollfd fds[2] = {{xfd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      char drain[64];
      while (read(wakeRead, drain, sizeof drain) > 0) {
      }
      if (stopping) break;
      if (int presses = TakePresses(); presses > 0) {
        std::lock_guard lock(callbackLock);
        for (; presses > 0 && onPressed; --presses) onPressed();
      }
    }
  }

  int TakePresses() {
    std::lock_guard lock(xlock);
    int presses = 0;
    while (XPending(display.get()) > 0) {
      XEvent event;
      XNextEvent(display.get(), &event);
      if ((event.type != KeyPress && event.type != KeyRelease) ||
          static_cast<int>(event.xkey.keycode) != grabbedKeycode || grabbedKeycode == 0)
        continue;
      if (event.type == KeyRelease) {
        keyDown = false;
      } else if (!keyDown) {
        keyDown = true;
        ++presses;
      }
    }
    return presses;
  }

  void Ungrab() {
    if (grabbedKeycode == 0) return;
    for (const unsigned variant : grabbedVariants)
      XUngrabKey(display.get(), grabbedKeycode, variant, root);
    XSync(display.get(), False);
    grabbedKeycode = 0;
    grabbedVariants.clear();
    keyDown = false;
    Wake();
  }

  hotkey::Registration Grab(const hotkey::KeyCombination& combination) {
    std::lock_guard lock(xlock);
    Ungrab();
    const Keysym keysym = KeysymForVirtualKey(combination.virtualKey);
    const KeyCode keycode = keysym == kNoSymbol ? 0 : XKeysymToKeycode(display.get(), keysym);
    if (keycode == 0)
      return {hotkey::Outcome::kInvalid,
              "the keyboard has no key for " + hotkey::FormatKeyCombination({0, combination.virtualKey})};
    const GrabModifiers modifiers = GrabModifiersFor(combination.modifiers, ReadModifierMasks(display.get()));
    int error = 0;
    {
      ErrorTrap trap(display.get());
      for (const unsigned variant : modifiers.variants)
        XGrabKey(display.get(), keycode, variant, root, False, GrabModeAsync, GrabModeAsync);
      error = trap.Sync();
      if (error != 0) {
        // Only this client's own grabs go; another client's stay as they were.
        for (const unsigned variant : modifiers.variants) XUngrabKey(display.get(), keycode, variant, root);
        trap.Sync();
      }
    }
    Wake();
    if (error == BadAccess) return {hotkey::Outcome::kTaken, "another program"};
    if (error != 0)
      return {hotkey::Outcome::kInvalid, "the X server refused the grab (error " + std::to_string(error) + ")"};
    grabbedKeycode = keycode;
    grabbedVariants = modifiers.variants;
    return {hotkey::Outcome::kRegistered, {}};
  }
};

X11Hotkeys::X11Hotkeys(std::string displayName) : impl_(std::make_unique<Impl>()) {
  impl_->displayName = std::move(displayName);
}

X11Hotkeys::~X11Hotkeys() { Unregister(); }

hotkey::Registration X11Hotkeys::Register(const hotkey::KeyCombination& combination, std::function<void()> onPressed) {
  Unregister();
  if (std::string why = hotkey::UnusableAsHotkey(combination); !why.empty())
    return {hotkey::Outcome::kInvalid, std::move(why)};
  std::lock_guard lock(impl_->callbackLock);
  if (!impl_->Open()) return {hotkey::Outcome::kUnavailable, NoDisplay(impl_->displayName)};
  hotkey::Registration result = impl_->Grab(combination);
  if (result.outcome == hotkey::Outcome::kRegistered) impl_->onPressed = std::move(onPressed);
  return result;
}

void X11Hotkeys::Unregister() {
  std::lock_guard callback(impl_->callbackLock);
  impl_->onPressed = nullptr;
  if (!impl_->display) return;
  std::lock_guard lock(impl_->xlock);
  impl_->Ungrab();
}

}  // namespace kwimp::x11
