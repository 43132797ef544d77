#pragma once
// Keystroke injection on X11 through XTest. The calling thread only queues; a worker with X
// connections of its own delivers the keys in order, paced, to the window with the focus, and
// checks that the focus is still on the target's application: at a pace before each key, at
// full speed by watching the focus window, so that a switch stops the keys within a bound.
#include <chrono>
#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace kwimp::x11 {

class X11Keyboard final : public keyboard::Keyboard {
 public:
  // The pace follows the window that has the focus when a run of keys begins. A program under
  // Wine absorbs about 150 keys a second and falls behind, dropping keys, when flooded beyond
  // that: it gets one key (press and release) every 10 ms. A native X program reads its keys
  // from the server's queue, which loses nothing: it gets them as fast as the server takes them.
  static constexpr std::chrono::microseconds kWineKeyInterval{10000};
  static constexpr std::chrono::microseconds kNativeKeyInterval{0};
  static constexpr std::chrono::microseconds kFollowTarget{-1};
  // At full speed, keys tied to a target are not held back for a look at the focus before each
  // one; when the user turns to another window, at most this many of them still reach it.
  static constexpr unsigned kMostKeysPastASwitch = 32;

  // `keyInterval` fixes the pace for every window; kFollowTarget chooses it by the target.
  explicit X11Keyboard(const std::string& displayName = {},
                       std::chrono::microseconds keyInterval = kFollowTarget);
  // Drops what is not delivered yet; leaves Caps Lock, the keyboard mapping and the modifiers as
  // the user had them.
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // False when there is no X server or it lacks XTest; keys are then dropped.
  bool Available() const;

  void InjectText(std::string_view text) override;
  void InjectKey(int code) override;
  void SetTarget(window_system::WindowHandle target) override;
  // kByWindow goes back to the constructor's `keyInterval`.
  void SetPace(keyboard::Pace pace) override;
  void DropPending() override;
  // kDelivered once every queued key has been sent and the keyboard state restored.
  keyboard::Delivery Result() const override;
  keyboard::Delivery Await(std::chrono::milliseconds timeout) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::x11
