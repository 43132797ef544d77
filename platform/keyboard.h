#pragma once
// Keystroke injection. Both inject calls queue and return at once; the backend delivers the keys
// in the order queued to the window that has the keyboard focus.
//
// Keys can be tied to a target window: before each key the backend checks that the window with
// the focus is the target or another window of the same application (one of its dialogs). When
// it is not, the key waits for the target to come back for at most kTargetWait; after that the
// keyboard refuses: it drops every key not yet delivered, and every key queued later, until
// DropPending(). So keys never go into a window the user turned to, and a caller learns it
// from Result().
#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/window_system.h"

namespace kwimp::keyboard {

// Key codes in the IDE's numbering: the virtual key in the low byte plus modifier bits.
inline constexpr int kShift = 0x100;
inline constexpr int kCtrl = 0x200;
inline constexpr int kAlt = 0x400;
inline constexpr int kVirtualKeyMask = 0xFF;

// How long a key waits for its target to be in front again (our own message box closing, the
// window manager switching back) before the keyboard refuses.
inline constexpr std::chrono::milliseconds kTargetWait{2000};

// What became of the keys queued since the last DropPending().
enum class Delivery {
  kDelivered,  // all of them arrived (or none was queued)
  kPending,    // some are still on their way or waiting for the target
  kRefused,    // the target was not in front: the rest were dropped
};

// How fast keys go out. Only a system that loses keys when a program falls behind (X11, with
// programs under Wine) has a pace to choose; others deliver every key as fast as it is taken.
enum class Pace : std::uint8_t {
  kByWindow,  // chosen by the window that gets the keys: the Wine pace for a program under Wine
  kFull,      // as fast as the window system takes them
  kWine,      // what a program under Wine absorbs without losing keys, whichever window it is
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Types UTF-8 text; a carriage return is the Enter key.
  virtual void InjectText(std::string_view text) = 0;
  // Presses and releases one key with the modifiers its code carries.
  virtual void InjectKey(int code) = 0;

  // The window the keys from now on are for; kNoWindow: whichever window has the focus.
  virtual void SetTarget(window_system::WindowHandle target) = 0;
  // The pace of the keys queued from now on; a keyboard without one ignores it.
  virtual void SetPace(Pace) {}
  // Drops every key not delivered yet and forgets a refusal, so the next keys start afresh.
  virtual void DropPending() = 0;
  virtual Delivery Result() const = 0;
  // Waits until the keys are delivered or refused, at most `timeout`; returns Result().
  virtual Delivery Await(std::chrono::milliseconds timeout) const = 0;
};

}  // namespace kwimp::keyboard
