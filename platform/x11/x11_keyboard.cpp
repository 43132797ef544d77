#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/sync.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/key_delivery.h"
#include "platform/x11/key_mapping.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11/x_display.h"

namespace kwimp::x11 {
namespace {

// One key press and release (or mouse click) as queued.
struct Stroke {
  Keysym keysym = kNoSymbol;
  std::optional<MouseClick> mouse;
  int modifiers = 0;      // keyboard::kShift, kCtrl, kAlt
  bool fromText = false;  // Shift as the layout needs it rather than from `modifiers`
};

// How long a remapped spare keycode keeps its character after the last key, so that programs
// that look the mapping up late still read the right one.
constexpr std::chrono::milliseconds kRemapLinger{100};
constexpr std::chrono::milliseconds kRemapSettle{20};
// Asking which keys the user holds waits until the server has taken every key sent before:
// at full speed a check every 64 keys cost a quarter of the rate. The user's hands are slow
// next to that, so a run asks before its first key and then every so many keys.
constexpr unsigned kHeldCheckEvery = 256;
// At a pace the focus is asked before every key. At full speed a question to the server would
// cost more than the keys themselves, and even one that only waits for the server to catch up
// with the keys sent (every 16 keys: 0.7x a raw burst's rate) holds the keys back: instead the
// keyboard's own connection watches the focus window for focus events, and every so many keys
// sends itself a marker behind them. Events come back in order, so a marker that returns with
// no focus event before it shows that every key before it reached the window the focus was
// on. No more than kMarkersAhead markers are on their way at a time; a switch is therefore seen
// before more than (kMarkersAhead + 1) * kTargetCheckEvery keys have been taken after it.
constexpr unsigned kTargetCheckEvery = 16;
constexpr unsigned long kMarkersAhead = 1;
constexpr std::chrono::milliseconds kMarkerWait{2000};
static_assert((kMarkersAhead + 1) * kTargetCheckEvery <= X11Keyboard::kMostKeysPastASwitch);

}  // namespace

struct X11Keyboard::Impl final : keyboard::DeliveryQueue<Stroke>::Backend {
  DisplayPtr display;  // after construction used by the worker only
  // The worker's view of the windows, on a connection of its own (Xlib connections are not to be
  // shared between threads).
  std::unique_ptr<X11WindowSystem> windows;
  std::chrono::microseconds constructedInterval{kFollowTarget};
  // Set by the caller's thread, read by the worker's at the start of each run.
  std::atomic<std::chrono::microseconds> fixedInterval{kFollowTarget};
  std::chrono::microseconds interval{0};  // of the current run of deliveries

  // Worker state, refreshed at the start of every run of deliveries.
  KeyboardMapping mapping;
  std::vector<int> modifierKeycodes;
  std::vector<int> spares;
  std::size_t nextSpare = 0;
  std::map<int, Keysym> remapped;  // spare keycode -> character it types now
  std::vector<int> pressed;        // keycodes we hold down at this moment
  std::vector<int> heldModifiers;  // the user's, found by the last check, released with the next stroke
  bool capsWasLocked = false;
  bool numLock = false;
  unsigned numLockMask = 0;
  unsigned keysSinceHeldCheck = 0;
  unsigned keysSinceTargetCheck = 0;

  // The focus watch at full speed (see kMarkersAhead).
  Window watched = 0;       // the focus window the last full check found in the target's application
  window_system::WindowHandle watchedFor = window_system::kNoWindow;  // that target
  bool focusMoved = false;  // a focus event on `watched` has come since
  Window markerWindow = 0;  // our own, never mapped: markers are client messages to it
  unsigned long markersSent = 0;
  unsigned long markersBack = 0;
  bool markersLost = false;
  std::optional<XSyncCounter> idleCounter;  // looked up once; 0: the server has none

  // Null without an X server: keys are then dropped. Last: its worker uses the members above.
  std::unique_ptr<keyboard::DeliveryQueue<Stroke>> delivery;

  Display* d() const { return display.get(); }

  void BeginRun(const std::deque<Stroke>& queued) override {
    std::vector<Keysym> upcoming;
    for (const Stroke& stroke : queued)
      if (!stroke.mouse) upcoming.push_back(stroke.keysym);
    BeginDeliveries(upcoming);
  }

  // The keys let through by the last check leave before the next check is made, so none is sent
  // later than kTargetCheckEvery keys after the check that allowed it. The question for held
  // keys comes before the focus check, so that at a pace nothing waits for the server between
  // the check and the key it lets through.
  bool CheckDue() override {
    // At full speed a run of keys asks every so often instead of before each key.
    if (interval.count() > 0 || keysSinceHeldCheck++ % kHeldCheckEvery == 0) ReadHeldModifiers();
    const bool check = interval.count() > 0 || keysSinceTargetCheck++ % kTargetCheckEvery == 0;
    if (check) XFlush(d());
    return check;
  }

  bool TargetInFront(window_system::WindowHandle target) override {
    if (!windows) return false;
    if (interval.count() == 0 && !markersLost && watched != 0 && watchedFor == target) {
      SendMarker();
      TakeEvents();
      if (!focusMoved) return true;
    }
    return FullTargetCheck(target);
  }

  // Asks the server where the focus is; at full speed also starts watching that window, so that
  // the next checks need not ask.
  bool FullTargetCheck(window_system::WindowHandle target) {
    Unwatch();
    if (interval.count() == 0 && !markersLost) Watch(target);
    const bool inFront = window_system::BelongsToTarget(*windows, windows->FocusedTopLevelAgain(), target);
    if (!inFront) Unwatch();
    return inFront;
  }

  Window FocusWindow() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d(), &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
  }

  // Asking for the focus again after selecting its window's events makes sure the selection
  // was in place: a change after the second answer comes as an event, one before it shows as a
  // different answer. The window system's check reads the focus later still; if it sees
  // another window than the watched one, the event for that change is already on its way.
  void Watch(window_system::WindowHandle target) {
    const Window focus = FocusWindow();
    if (focus == 0) return;
    XSelectInput(d(), focus, FocusChangeMask);
    if (FocusWindow() != focus) {
      XSelectInput(d(), focus, NoEventMask);
      return;
    }
    watched = focus;
    watchedFor = target;
    focusMoved = false;
  }

  void Unwatch() {
    // A window gone in the meantime makes the request fail, which the connection's error
    // handler ignores.
    if (watched != 0) XSelectInput(d(), watched, NoEventMask);
    watched = 0;
    watchedFor = window_system::kNoWindow;
    focusMoved = false;
  }

  // Whether the connection has something to read within `timeout`.
  bool AwaitInput(std::chrono::milliseconds timeout) const {
    pollfd connection{ConnectionNumber(d()), POLLIN, 0};
    return poll(&connection, 1, static_cast<int>(timeout.count())) > 0;
  }

  void SendMarker() {
    if (markerWindow == 0) {
      XSetWindowAttributes attributes{};
      markerWindow = XCreateWindow(d(), DefaultRootWindow(d()), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                   &attributes);
    }
    XEvent marker{};
    marker.xclient.type = ClientMessage;
    marker.xclient.window = markerWindow;
    marker.xclient.message_type = XA_INTEGER;
    marker.xclient.format = 32;
    marker.xclient.data.l[0] = static_cast<long>(++markersSent);
    // With no event mask, the event goes to the window's creator: this connection.
    XSendEvent(d(), markerWindow, False, NoEventMask, &marker);
    XFlush(d());
  }

  // Reads what has come without waiting, and waits only while more than kMarkersAhead markers
  // are on their way. Other events (the keyboard mapping's changes reach every client) are
  // dropped. Markers that do not come back (the server refused our window) end the watch: the
  // focus is then asked before every batch of keys, as at its first check.
  void TakeEvents() {
    while (XEventsQueued(d(), QueuedAfterReading) > 0 || markersSent - markersBack > kMarkersAhead) {
      if (XEventsQueued(d(), QueuedAfterReading) == 0 && !AwaitInput(kMarkerWait)) {
        markersLost = true;
        focusMoved = true;
        return;
      }
      XEvent event;
      XNextEvent(d(), &event);
      if (event.type == ClientMessage && event.xclient.window == markerWindow) {
        markersBack = static_cast<unsigned long>(event.xclient.data.l[0]);
      } else if ((event.type == FocusOut || event.type == FocusIn) && event.xfocus.window == watched) {
        focusMoved = true;
      }
    }
  }

  // The pace belongs to the window that gets the keys, which may have come to the front only now.
  void TargetBack() override { ChoosePace(); }

  void EndRun() override { EndDeliveries(); }

  // Wine names the class of every window it makes "Wine".
  bool FocusIsWine() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d(), &focus, &revert);
    for (Window w = focus; w != 0 && w != PointerRoot && w != DefaultRootWindow(d());) {
      XClassHint hint{};
      if (XGetClassHint(d(), w, &hint)) {
        const bool wine = hint.res_class && std::string_view(hint.res_class) == "Wine";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return wine;
      }
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d(), w, &root, &parent, &children, &count)) return false;
      if (children) XFree(children);
      w = parent;
    }
    return false;
  }

  void ChoosePace() {
    const std::chrono::microseconds fixed = fixedInterval.load();
    interval = fixed >= std::chrono::microseconds{0} ? fixed
               : FocusIsWine()                        ? kWineKeyInterval
                                                      : kNativeKeyInterval;
  }

  void BeginDeliveries(const std::vector<Keysym>& upcoming) {
    if (windows) windows->ForgetFocus();
    Unwatch();
    keysSinceHeldCheck = 0;
    heldModifiers.clear();
    keysSinceTargetCheck = 0;
    ChoosePace();
    ReadMapping();
    XkbStateRec state{};
    XkbGetState(d(), XkbUseCoreKbd, &state);
    capsWasLocked = (state.locked_mods & LockMask) != 0;
    numLockMask = NumLockMask();
    numLock = (state.mods & numLockMask) != 0;
    RemapAhead(upcoming);
    // Caps Lock would invert the case of letters; it is switched off for the delivery and back
    // on afterwards, without any key event reaching the target.
    if (capsWasLocked) XkbLockModifiers(d(), XkbUseCoreKbd, LockMask, 0);
    XSync(d(), False);
  }

  void EndDeliveries() {
    Unwatch();
    ReleasePressed();
    if (capsWasLocked) XkbLockModifiers(d(), XkbUseCoreKbd, LockMask, LockMask);
    capsWasLocked = false;
    XSync(d(), False);
    if (!remapped.empty()) {
      std::this_thread::sleep_for(kRemapLinger);
      for (const auto& entry : remapped) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(d(), entry.first, 1, &none, 1);
      }
      remapped.clear();
      XSync(d(), False);
    }
  }

  void ReadMapping() {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(d(), &first, &last);
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(d(), static_cast<KeyCode>(first), last - first + 1, &per);
    mapping = KeyboardMapping{first, per, {}};
    if (syms) {
      mapping.syms.assign(syms, syms + static_cast<std::ptrdiff_t>(last - first + 1) * per);
      XFree(syms);
    }
    spares = SpareKeycodes(mapping);
    nextSpare = 0;
    modifierKeycodes.clear();
    if (XModifierKeymap* mods = XGetModifierMapping(d())) {
      for (int i = 0; i < 8 * mods->max_keypermod; ++i)
        if (mods->modifiermap[i] != 0) modifierKeycodes.push_back(mods->modifiermap[i]);
      XFreeModifiermap(mods);
    }
  }

  unsigned NumLockMask() const {
    unsigned mask = 0;
    if (XModifierKeymap* mods = XGetModifierMapping(d())) {
      const KeyCode numLockKey = XKeysymToKeycode(d(), XK_Num_Lock);
      for (int i = 0; i < 8 * mods->max_keypermod; ++i)
        if (numLockKey != 0 && mods->modifiermap[i] == numLockKey) mask |= 1u << (i / mods->max_keypermod);
      XFreeModifiermap(mods);
    }
    return mask;
  }

  // Modifier keys the user still holds would turn the text into shortcuts: they are read before
  // the focus check and released with the next stroke, so the release too goes only to the
  // target.
  void ReadHeldModifiers() {
    char keys[32] = {};
    XQueryKeymap(d(), keys);
    heldModifiers.clear();
    for (int keycode : modifierKeycodes)
      if (keys[keycode / 8] & (1 << (keycode % 8))) heldModifiers.push_back(keycode);
  }

  void ReleaseHeldModifiers() {
    for (int keycode : heldModifiers) XTestFakeKeyEvent(d(), keycode, False, CurrentTime);
    heldModifiers.clear();
  }

  int KeycodeFor(Keysym keysym) const {
    const auto choice = ChooseKey(mapping, keysym, numLock);
    return choice ? choice->keycode : 0;
  }

  // The characters the layout lacks among the keys queued when a run begins, each given a spare
  // keycode at once: one wait for the server instead of one per character. No key of the run has
  // been sent yet, so no program can still be reading one under the old mapping. Characters
  // beyond the spares, and those queued later, are remapped one by one as they come.
  void RemapAhead(const std::vector<Keysym>& upcoming) {
    bool changed = false;
    for (Keysym keysym : upcoming) {
      if (nextSpare >= spares.size()) break;
      if (ChooseKey(mapping, keysym, numLock)) continue;
      if (std::any_of(remapped.begin(), remapped.end(), [&](const auto& e) { return e.second == keysym; })) continue;
      // As for one character: the keys sent before (the last run's, its spare keycodes given
      // back included, or the user's own) are read before the mapping changes again. Without
      // this wait a program that is just looking the mapping up can miss the change and read
      // the new characters as keys without symbols (seen with the stand-in, 2 runs in 60). Only
      // what is left of it since the server last took input is waited for.
      if (!changed) {
        XSync(d(), False);
        const auto since = SinceLastInput();
        if (since < kRemapSettle) std::this_thread::sleep_for(kRemapSettle - since);
      }
      const int keycode = spares[nextSpare++];
      KeySym syms[2] = {keysym, keysym};
      XChangeKeyboardMapping(d(), keycode, 2, syms, 1);
      mapping.Set(keycode, keysym);
      remapped[keycode] = keysym;
      changed = true;
    }
    if (changed) XSync(d(), False);
  }

  // How long ago the server last took input from any device, its own keys included (the SYNC
  // extension's IDLETIME counter); zero when it cannot tell, so that the caller waits in full.
  std::chrono::milliseconds SinceLastInput() {
    if (!idleCounter) {
      idleCounter = 0;
      int event = 0, error = 0, major = 0, minor = 0, count = 0;
      if (XSyncQueryExtension(d(), &event, &error) && XSyncInitialize(d(), &major, &minor)) {
        if (XSyncSystemCounter* counters = XSyncListSystemCounters(d(), &count)) {
          for (int i = 0; i < count; ++i)
            if (counters[i].name && std::string_view(counters[i].name) == "IDLETIME") idleCounter = counters[i].counter;
          XSyncFreeSystemCounterList(counters);
        }
      }
    }
    XSyncValue value;
    if (*idleCounter == 0 || !XSyncQueryCounter(d(), *idleCounter, &value)) return {};
    return std::chrono::milliseconds((static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) |
                                     XSyncValueLow32(value));
  }

  // A spare keycode made to type a character the layout lacks. Spares are used in turn so that
  // a keycode is not changed again while a program may still be reading its last key.
  std::optional<KeyChoice> Remap(Keysym keysym) {
    for (const auto& [keycode, sym] : remapped)
      if (sym == keysym) return KeyChoice{keycode, false};
    if (spares.empty()) return std::nullopt;
    const int keycode = spares[nextSpare++ % spares.size()];
    // The target first reads the keys sent so far with the mapping they were sent under.
    XSync(d(), False);
    std::this_thread::sleep_for(kRemapSettle);
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(d(), keycode, 2, syms, 1);
    XSync(d(), False);
    mapping.Set(keycode, keysym);
    remapped[keycode] = keysym;
    return KeyChoice{keycode, false};
  }

  bool Press(int keycode) {
    if (keycode == 0 || !XTestFakeKeyEvent(d(), keycode, True, CurrentTime)) return false;
    pressed.push_back(keycode);
    return true;
  }

  void ReleasePressed() {
    while (!pressed.empty()) {
      XTestFakeKeyEvent(d(), pressed.back(), False, CurrentTime);
      pressed.pop_back();
    }
  }

  bool PressModifiers(bool shift, int modifiers) {
    if (shift && !Press(KeycodeFor(XK_Shift_L)) && !Press(KeycodeFor(XK_Shift_R))) return false;
    if ((modifiers & keyboard::kCtrl) && !Press(KeycodeFor(XK_Control_L))) return false;
    if ((modifiers & keyboard::kAlt) && !Press(KeycodeFor(XK_Alt_L))) return false;
    return true;
  }

  void Pause() const {
    if (interval.count() > 0) std::this_thread::sleep_for(interval / 2);
  }

  // At a pace, every key waits until the server has taken it. At full speed the keys gather in
  // Xlib's buffer: the server keeps their order, a full buffer goes out by itself, and the run
  // flushes before each focus check and syncs at its end.
  void Settle() const {
    if (interval.count() > 0) XSync(d(), False);
  }

  void Deliver(const Stroke& stroke) override {
    ReleaseHeldModifiers();
    if (stroke.mouse) {
      if (PressModifiers(stroke.modifiers & keyboard::kShift, stroke.modifiers)) {
        for (int i = 0; i < stroke.mouse->clicks; ++i) {
          XTestFakeButtonEvent(d(), stroke.mouse->button, True, CurrentTime);
          XTestFakeButtonEvent(d(), stroke.mouse->button, False, CurrentTime);
        }
      }
    } else {
      auto choice = ChooseKey(mapping, stroke.keysym, numLock);
      if (!choice) choice = Remap(stroke.keysym);
      // A keypad digit is reached through Num Lock, not Shift, so the target sees no Shift.
      const bool viaNumLock = choice && choice->shift && IsKeypadKeysym(stroke.keysym) && numLockMask != 0;
      if (viaNumLock) XkbLockModifiers(d(), XkbUseCoreKbd, numLockMask, numLockMask);
      const bool shift = stroke.fromText ? choice && choice->shift && !viaNumLock
                                         : (stroke.modifiers & keyboard::kShift) != 0;
      if (choice && PressModifiers(shift, stroke.modifiers) && Press(choice->keycode)) {
        Settle();
        Pause();
      }
      if (viaNumLock) {
        ReleasePressed();
        XkbLockModifiers(d(), XkbUseCoreKbd, numLockMask, 0);
      }
    }
    // Whatever failed on the way, nothing stays pressed.
    ReleasePressed();
    Settle();
    Pause();
  }
};

X11Keyboard::X11Keyboard(const std::string& displayName, std::chrono::microseconds keyInterval)
    : impl_(std::make_unique<Impl>()) {
  impl_->constructedInterval = keyInterval;
  impl_->fixedInterval = keyInterval;
  impl_->display = Connect(displayName);
  int event = 0, error = 0, major = 0, minor = 0;
  if (impl_->display && !XTestQueryExtension(impl_->d(), &event, &error, &major, &minor))
    impl_->display.reset();
  if (impl_->display) {
    impl_->windows = std::make_unique<X11WindowSystem>(displayName);
    if (!impl_->windows->Connected()) impl_->windows.reset();
    impl_->delivery = std::make_unique<keyboard::DeliveryQueue<Stroke>>(*impl_);
  }
}

X11Keyboard::~X11Keyboard() { impl_->delivery.reset(); }

bool X11Keyboard::Available() const { return impl_->display != nullptr; }

void X11Keyboard::InjectText(std::string_view text) {
  if (!impl_->delivery) return;
  for (Keysym keysym : KeysymsForText(text)) impl_->delivery->Queue(Stroke{keysym, std::nullopt, 0, true});
}

void X11Keyboard::InjectKey(int code) {
  if (!impl_->delivery) return;
  const int virtualKey = code & keyboard::kVirtualKeyMask;
  const int modifiers = code & (keyboard::kShift | keyboard::kCtrl | keyboard::kAlt);
  if (const auto click = MouseClickForVirtualKey(virtualKey)) {
    impl_->delivery->Queue(Stroke{kNoSymbol, click, modifiers, false});
  } else if (const Keysym keysym = KeysymForVirtualKey(virtualKey); keysym != kNoSymbol) {
    impl_->delivery->Queue(Stroke{keysym, std::nullopt, modifiers, false});
  }
}

void X11Keyboard::SetTarget(window_system::WindowHandle target) {
  if (impl_->delivery) impl_->delivery->SetTarget(target);
}

void X11Keyboard::SetPace(keyboard::Pace pace) {
  switch (pace) {
    case keyboard::Pace::kByWindow: impl_->fixedInterval = impl_->constructedInterval; break;
    case keyboard::Pace::kFull: impl_->fixedInterval = kNativeKeyInterval; break;
    case keyboard::Pace::kWine: impl_->fixedInterval = kWineKeyInterval; break;
  }
}

void X11Keyboard::DropPending() {
  if (impl_->delivery) impl_->delivery->DropPending();
}

keyboard::Delivery X11Keyboard::Result() const {
  return impl_->delivery ? impl_->delivery->Result() : keyboard::Delivery::kDelivered;
}

keyboard::Delivery X11Keyboard::Await(std::chrono::milliseconds timeout) const {
  return impl_->delivery ? impl_->delivery->Await(timeout) : keyboard::Delivery::kDelivered;
}

}  // namespace kwimp::x11
