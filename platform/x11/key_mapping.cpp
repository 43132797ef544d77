#include "platform/x11/key_mapping.h"

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <algorithm>
#include <array>
#include <utility>


namespace kwimp::x11 {
namespace {

constexpr Keysym kUnicodeBase = 0x01000000;

// Case pairs of the Latin-1 letters, for a keycode whose level 1 is not given.
Keysym UpperLatin1(Keysym k) {
  if (k >= 'a' && k <= 'z') return k - 0x20;
  if (k >= 0xE0 && k <= 0xFE && k != 0xF7) return k - 0x20;
  return k;
}

struct VirtualKeyName {
  int virtualKey;
  Keysym keysym;
};

// Named keys of the IDE's key-code list (and the other common virtual keys); letters, digits
// and F1-F24 are ranges handled in KeysymForVirtualKey.
constexpr std::array kNamedKeys = {
    VirtualKeyName{0x03, XK_Break},      VirtualKeyName{0x08, XK_BackSpace},
    VirtualKeyName{0x09, XK_Tab},        VirtualKeyName{0x0C, XK_KP_Begin},
    VirtualKeyName{0x0D, XK_Return},     VirtualKeyName{0x10, XK_Shift_L},
    VirtualKeyName{0x11, XK_Control_L},  VirtualKeyName{0x12, XK_Alt_L},
    VirtualKeyName{0x13, XK_Pause},      VirtualKeyName{0x14, XK_Caps_Lock},
    VirtualKeyName{0x1B, XK_Escape},     VirtualKeyName{0x20, XK_space},
    VirtualKeyName{0x21, XK_Prior},      VirtualKeyName{0x22, XK_Next},
    VirtualKeyName{0x23, XK_End},        VirtualKeyName{0x24, XK_Home},
    VirtualKeyName{0x25, XK_Left},       VirtualKeyName{0x26, XK_Up},
    VirtualKeyName{0x27, XK_Right},      VirtualKeyName{0x28, XK_Down},
    VirtualKeyName{0x29, XK_Select},     VirtualKeyName{0x2A, XK_Print},
    VirtualKeyName{0x2B, XK_Execute},    VirtualKeyName{0x2C, XK_Print},
    VirtualKeyName{0x2D, XK_Insert},     VirtualKeyName{0x2E, XK_Delete},
    VirtualKeyName{0x2F, XK_Help},       VirtualKeyName{0x5B, XK_Super_L},
    VirtualKeyName{0x5C, XK_Super_R},    VirtualKeyName{0x5D, XK_Menu},
    VirtualKeyName{0x6A, XK_KP_Multiply}, VirtualKeyName{0x6B, XK_KP_Add},
    VirtualKeyName{0x6C, XK_KP_Separator}, VirtualKeyName{0x6D, XK_KP_Subtract},
    VirtualKeyName{0x6E, XK_KP_Decimal}, VirtualKeyName{0x6F, XK_KP_Divide},
    VirtualKeyName{0x90, XK_Num_Lock},   VirtualKeyName{0x91, XK_Scroll_Lock},
    VirtualKeyName{0xA0, XK_Shift_L},    VirtualKeyName{0xA1, XK_Shift_R},
    VirtualKeyName{0xA2, XK_Control_L},  VirtualKeyName{0xA3, XK_Control_R},
    VirtualKeyName{0xA4, XK_Alt_L},      VirtualKeyName{0xA5, XK_Alt_R},
    VirtualKeyName{0xBA, XK_semicolon},  VirtualKeyName{0xBB, XK_equal},
    VirtualKeyName{0xBC, XK_comma},      VirtualKeyName{0xBD, XK_minus},
    VirtualKeyName{0xBE, XK_period},     VirtualKeyName{0xBF, XK_slash},
    VirtualKeyName{0xC0, XK_grave},      VirtualKeyName{0xDB, XK_bracketleft},
    VirtualKeyName{0xDC, XK_backslash},  VirtualKeyName{0xDD, XK_bracketright},
    VirtualKeyName{0xDE, XK_apostrophe}, VirtualKeyName{0xE2, XK_less},
};

// Keypad keysyms that type a character.
constexpr std::array<std::pair<Keysym, char32_t>, 7> kKeypadCharacters = {{
    {XK_KP_Space, U' '}, {XK_KP_Multiply, U'*'}, {XK_KP_Add, U'+'}, {XK_KP_Separator, U','},
    {XK_KP_Subtract, U'-'}, {XK_KP_Decimal, U'.'}, {XK_KP_Divide, U'/'},
}};

}  // namespace

Keysym KeysymForCodePoint(char32_t cp) {
  if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) return cp;
  if (cp < 0x100 || cp > 0x10FFFF) return kNoSymbol;
  return kUnicodeBase + cp;
}

char32_t CodePointForKeysym(Keysym k) {
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return static_cast<char32_t>(k);
  if (k >= kUnicodeBase + 0x100 && k <= kUnicodeBase + 0x10FFFF) return static_cast<char32_t>(k - kUnicodeBase);
  if (k >= XK_KP_0 && k <= XK_KP_9) return U'0' + static_cast<char32_t>(k - XK_KP_0);
  if (k == XK_KP_Equal) return U'=';
  for (const auto& [keysym, cp] : kKeypadCharacters)
    if (keysym == k) return cp;
  if (k == 0x20AC) return 0x20AC;  // the legacy EuroSign keysym
  return 0;
}

std::vector<Keysym> KeysymsForText(std::string_view utf8) {
  std::vector<Keysym> out;
  for (const keyboard::TextKey& key : keyboard::KeysForText(utf8)) {
    switch (key.kind) {
      case keyboard::TextKey::kEnter: out.push_back(XK_Return); break;
      case keyboard::TextKey::kTab: out.push_back(XK_Tab); break;
      case keyboard::TextKey::kBackspace: out.push_back(XK_BackSpace); break;
      case keyboard::TextKey::kEscape: out.push_back(XK_Escape); break;
      case keyboard::TextKey::kCharacter:
        if (const Keysym k = KeysymForCodePoint(key.character); k != kNoSymbol) out.push_back(k);
        break;
    }
  }
  return out;
}

Keysym KeysymForVirtualKey(int vk) {
  if (keyboard::IsMouseReleaseCode(vk)) return kNoSymbol;
  if (vk >= '0' && vk <= '9') return static_cast<Keysym>(vk);
  if (vk >= 'A' && vk <= 'Z') return static_cast<Keysym>(vk - 'A' + 'a');
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + static_cast<Keysym>(vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + static_cast<Keysym>(vk - 0x70);
  for (const auto& entry : kNamedKeys)
    if (entry.virtualKey == vk) return entry.keysym;
  return kNoSymbol;
}

bool IsModifierKeysym(Keysym k) {
  return (k >= XK_Shift_L && k <= XK_Hyper_R) || k == XK_Num_Lock || (k >= 0xFE01 && k <= 0xFE13);
}

bool IsKeypadKeysym(Keysym k) { return k >= XK_KP_Space && k <= XK_KP_Equal; }

int KeyboardMapping::LastKeycode() const {
  if (symsPerKeycode <= 0) return firstKeycode - 1;
  return firstKeycode + static_cast<int>(syms.size() / static_cast<std::size_t>(symsPerKeycode)) - 1;
}

Keysym KeyboardMapping::At(int keycode, int level) const {
  if (keycode < firstKeycode || keycode > LastKeycode() || level < 0 || level >= symsPerKeycode)
    return kNoSymbol;
  return syms[static_cast<std::size_t>((keycode - firstKeycode) * symsPerKeycode + level)];
}

Keysym KeyboardMapping::Effective(int keycode, int level) const {
  const Keysym k = At(keycode, level);
  if (level != 1 || k != kNoSymbol) return k;
  return UpperLatin1(At(keycode, 0));
}

void KeyboardMapping::Set(int keycode, Keysym keysym) {
  if (keycode < firstKeycode || keycode > LastKeycode()) return;
  const auto first = static_cast<std::size_t>((keycode - firstKeycode) * symsPerKeycode);
  for (int level = 0; level < symsPerKeycode; ++level)
    syms[first + static_cast<std::size_t>(level)] = level < 2 ? keysym : kNoSymbol;
}

std::optional<KeyChoice> ChooseKey(const KeyboardMapping& mapping, Keysym keysym, bool numLock) {
  if (keysym == kNoSymbol) return std::nullopt;
  const bool wantKeypad = IsKeypadKeysym(keysym);
  for (int keycode = mapping.firstKeycode; keycode <= mapping.LastKeycode(); ++keycode) {
    const Keysym base = mapping.At(keycode, 0);
    const bool keypadKey = IsKeypadKeysym(base) || IsKeypadKeysym(mapping.At(keycode, 1));
    if (keypadKey && !wantKeypad) continue;
    for (int level = 0; level < 2; ++level) {
      if (mapping.Effective(keycode, level) != keysym) continue;
      // Num Lock swaps the two levels of a keypad key that has two different keysyms.
      const bool swapped = keypadKey && numLock && base != mapping.Effective(keycode, 1);
      return KeyChoice{keycode, (level == 1) != swapped};
    }
  }
  return std::nullopt;
}

std::vector<int> SpareKeycodes(const KeyboardMapping& mapping) {
  std::vector<int> spare;
  for (int keycode = mapping.LastKeycode(); keycode >= mapping.firstKeycode; --keycode) {
    bool empty = true;
    for (int level = 0; level < mapping.symsPerKeycode && empty; ++level)
      empty = mapping.At(keycode, level) == kNoSymbol;
    if (empty) spare.push_back(keycode);
  }
  return spare;
}

}  // namespace kwimp::x11
