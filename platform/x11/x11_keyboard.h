#pragma once
// Keystroke injection on X11 through XTest. The calling thread only queues; a worker with an
// X connection of its own delivers the keys in order, paced, to the window with the focus.
#include <chrono>
#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace kwimp::x11 {

class X11Keyboard final : public keyboard::Keyboard {
 public:
  // One key (press and release) every 10 ms, 100 keys a second: a program under Wine absorbs
  // about 150 a second and falls behind, dropping keys, when flooded beyond that; native
  // programs take far more. A macro of a thousand characters then takes ten seconds.
  static constexpr std::chrono::microseconds kDefaultKeyInterval{10000};

  explicit X11Keyboard(const std::string& displayName = {},
                       std::chrono::microseconds keyInterval = kDefaultKeyInterval);
  // Drops what is not delivered yet; leaves Caps Lock, the keyboard mapping and the modifiers as
  // the user had them.
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // False when there is no X server or it lacks XTest; keys are then dropped.
  bool Available() const;

  void InjectText(std::string_view text) override;
  void InjectKey(int code) override;

  // True when every queued key has been sent and the keyboard state restored.
  bool Idle() const;
  // Waits until Idle() or the timeout; returns Idle().
  bool WaitUntilDelivered(std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::x11
