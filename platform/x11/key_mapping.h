#pragma once
// The pure half of keystroke injection on X11: characters and IDE virtual keys to keysyms, and
// the choice of keycode and shift level from a keyboard mapping. No X connection needed.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/typed_keys.h"

namespace kwimp::x11 {

using Keysym = unsigned long;  // an X KeySym
inline constexpr Keysym kNoSymbol = 0;

// The keysyms that type `utf8`, one per key of keyboard::KeysForText.
std::vector<Keysym> KeysymsForText(std::string_view utf8);

// Latin-1 characters are their own keysym; every other character is 0x01000000 + code point.
Keysym KeysymForCodePoint(char32_t codePoint);
// The character a keysym types, or 0 for function keys and other keysyms without one.
char32_t CodePointForKeysym(Keysym keysym);

// The keysym of an IDE virtual key (the low byte of a key code); kNoSymbol when there is none.
Keysym KeysymForVirtualKey(int virtualKey);

// The IDE's mouse codes, as every backend reads them.
using keyboard::MouseClick;
using keyboard::MouseClickForVirtualKey;

bool IsModifierKeysym(Keysym keysym);
bool IsKeypadKeysym(Keysym keysym);

// The core keyboard mapping as the server reports it: `symsPerKeycode` keysyms for each keycode
// from `firstKeycode` on; level 0 unshifted, level 1 with Shift.
struct KeyboardMapping {
  int firstKeycode = 8;
  int symsPerKeycode = 0;
  std::vector<Keysym> syms;

  int LastKeycode() const;
  Keysym At(int keycode, int level) const;
  // The keysym a keycode types at level 0 or 1, with the server's rule for a missing level 1.
  Keysym Effective(int keycode, int level) const;
  // Makes `keycode` type `keysym` at both levels (kNoSymbol empties it).
  void Set(int keycode, Keysym keysym);
};

struct KeyChoice {
  int keycode = 0;
  bool shift = false;
  bool operator==(const KeyChoice&) const = default;
};

// The lowest keycode that types `keysym` at level 0 or 1, and whether Shift is needed. Keypad
// keycodes serve keypad keysyms only (some programs ignore keypad keys for ordinary text); a
// keypad keysym at level 1 needs no Shift while Num Lock is on. nullopt when the layout lacks it.
std::optional<KeyChoice> ChooseKey(const KeyboardMapping& mapping, Keysym keysym, bool numLock);

// Keycodes without any keysym, usable for characters the layout lacks; highest first.
std::vector<int> SpareKeycodes(const KeyboardMapping& mapping);

}  // namespace kwimp::x11
