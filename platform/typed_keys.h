#pragma once
// What a text and an IDE key code press, before any desktop turns them into its own key events:
// the rules every backend's keyboard follows.
#include <optional>
#include <string_view>
#include <vector>

namespace kwimp::keyboard {

// One key that a character of a text presses.
struct TextKey {
  enum Kind { kCharacter, kEnter, kTab, kBackspace, kEscape };
  Kind kind = kCharacter;
  char32_t character = 0;  // for kCharacter
  bool operator==(const TextKey&) const = default;
};

// The keys that type `utf8`, one per character. A carriage return is Enter, and so is a line
// feed that does not follow one (CR LF is one Enter); Tab, Backspace and Escape are their keys;
// other control characters and malformed bytes type nothing.
std::vector<TextKey> KeysForText(std::string_view utf8);

// The IDE's mouse codes: button 1 left, 2 middle, 3 right; a double click has clicks 2.
struct MouseClick {
  int button = 0;
  int clicks = 0;
  bool operator==(const MouseClick&) const = default;
};
std::optional<MouseClick> MouseClickForVirtualKey(int virtualKey);

// The IDE's mouse-release codes (81h-83h), which press nothing; the same numbers are F18-F20
// as virtual keys.
bool IsMouseReleaseCode(int virtualKey);

}  // namespace kwimp::keyboard
