#pragma once
// Keystroke injection. Both calls queue and return at once; the backend delivers the keys in the
// order queued to the window that has the keyboard focus.
#include <string_view>

namespace kwimp::keyboard {

// Key codes in the IDE's numbering: the virtual key in the low byte plus modifier bits.
inline constexpr int kShift = 0x100;
inline constexpr int kCtrl = 0x200;
inline constexpr int kAlt = 0x400;
inline constexpr int kVirtualKeyMask = 0xFF;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Types UTF-8 text; a carriage return is the Enter key.
  virtual void InjectText(std::string_view text) = 0;
  // Presses and releases one key with the modifiers its code carries.
  virtual void InjectKey(int code) = 0;
};

}  // namespace kwimp::keyboard
