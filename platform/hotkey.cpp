#include "platform/hotkey.h"

#include <array>
#include <vector>

#include "platform/text.h"

namespace kwimp::hotkey {
namespace {

struct NamedKey {
  std::string_view name;  // as Format writes it; looked up in capitals
  int virtualKey;
};

// The names of the IDE's key-code file without "Key", then the spellings users write instead.
constexpr std::array kNamedKeys = {
    NamedKey{"BS", 0x08},       NamedKey{"Tab", 0x09},      NamedKey{"Enter", 0x0D},    NamedKey{"Pause", 0x13},
    NamedKey{"Esc", 0x1B},      NamedKey{"Space", 0x20},    NamedKey{"PgUp", 0x21},     NamedKey{"PgDn", 0x22},
    NamedKey{"End", 0x23},      NamedKey{"Home", 0x24},     NamedKey{"Left", 0x25},     NamedKey{"Up", 0x26},
    NamedKey{"Right", 0x27},    NamedKey{"Down", 0x28},     NamedKey{"Print", 0x2C},    NamedKey{"Insert", 0x2D},
    NamedKey{"Delete", 0x2E},   NamedKey{"Ast", 0x6A},      NamedKey{"Plus", 0x6B},     NamedKey{"Minus", 0x6D},
    NamedKey{"Decimal", 0x6E},  NamedKey{"Slash", 0x6F},    NamedKey{"Backspace", 0x08}, NamedKey{"Escape", 0x1B},
    NamedKey{"Return", 0x0D},   NamedKey{"PageUp", 0x21},   NamedKey{"PageDown", 0x22}, NamedKey{"Del", 0x2E},
    NamedKey{"Ins", 0x2D},
};

constexpr int kKeyPad0 = 0x60;
constexpr int kF1 = 0x70;
constexpr int kF24 = 0x87;

struct NamedModifier {
  std::string_view name;
  Modifier bit;
};
constexpr std::array kModifiers = {
    NamedModifier{"Ctrl", kCtrl}, NamedModifier{"Alt", kAlt},     NamedModifier{"Shift", kShift},
    NamedModifier{"Win", kWin},   NamedModifier{"Control", kCtrl}, NamedModifier{"Super", kWin},
};
constexpr std::size_t kWrittenModifiers = 4;  // the first four are the names Format writes

bool IsFunctionKey(int vk) { return vk >= kF1 && vk <= kF24; }

bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// `upper` is the key's part of the text in capitals, without blanks around it.
std::optional<int> KeyFromName(std::string_view upper) {
  if (upper.size() == 1 && ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
    return upper[0];
  if (upper.size() > 1 && upper[0] == 'F' && Digits(upper.substr(1)) && upper.size() <= 3) {
    const int n = std::stoi(std::string(upper.substr(1)));
    if (n >= 1 && n <= 24) return kF1 + n - 1;
    return std::nullopt;
  }
  if (upper.size() == 7 && upper.starts_with("KEYPAD") && Digits(upper.substr(6))) return kKeyPad0 + (upper[6] - '0');
  for (const NamedKey& k : kNamedKeys)
    if (text::Upper(k.name) == upper) return k.virtualKey;
  return std::nullopt;
}

// The key file's own spellings: "KKey", "F1Key", "EnterKey", and "Key0" for the digits.
std::optional<int> KeyFromFileName(std::string_view upper) {
  if (const auto key = KeyFromName(upper)) return key;
  if (upper.size() > 3 && upper.ends_with("KEY")) return KeyFromName(upper.substr(0, upper.size() - 3));
  if (upper.size() == 4 && upper.starts_with("KEY") && Digits(upper.substr(3))) return upper[3];
  return std::nullopt;
}

std::optional<KeyCombination> Fail(std::string* why, std::string message) {
  if (why) *why = std::move(message);
  return std::nullopt;
}

// The key's part of the text form; empty for a key that has none.
std::string KeyName(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  if (IsFunctionKey(vk)) return "F" + std::to_string(vk - kF1 + 1);
  if (vk >= kKeyPad0 && vk <= kKeyPad0 + 9) return "KeyPad" + std::string(1, static_cast<char>('0' + vk - kKeyPad0));
  for (const NamedKey& k : kNamedKeys)
    if (k.virtualKey == vk) return std::string(k.name);
  return {};
}

}  // namespace

std::optional<KeyCombination> ParseKeyCombination(std::string_view text, std::string* why) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t plus = text.find('+', start);
    parts.push_back(text::Trim(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  KeyCombination combination;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string upper = text::Upper(parts[i]);
    const NamedModifier* found = nullptr;
    for (const NamedModifier& m : kModifiers)
      if (text::Upper(m.name) == upper) found = &m;
    if (!found) {
      if (parts[i].empty()) return Fail(why, "\"" + std::string(text::Trim(text)) + "\" has an empty part");
      return Fail(why, "\"" + text::Printable(parts[i]) + "\" is no modifier (Ctrl, Alt, Shift, Win)");
    }
    if (combination.modifiers & found->bit)
      return Fail(why, "\"" + text::Printable(parts[i]) + "\" is given twice");
    combination.modifiers |= found->bit;
  }
  const std::string_view key = parts.back();
  if (key.empty()) return Fail(why, text::Trim(text).empty() ? "no key is given" : "the key is missing after the last \"+\"");
  const auto virtualKey = KeyFromFileName(text::Upper(key));
  if (!virtualKey) return Fail(why, "\"" + text::Printable(key) + "\" is no key Kwimp knows");
  combination.virtualKey = *virtualKey;
  return combination;
}

std::string FormatKeyCombination(const KeyCombination& combination) {
  std::string out;
  for (std::size_t i = 0; i < kWrittenModifiers; ++i)
    if (combination.modifiers & kModifiers[i].bit) out += std::string(kModifiers[i].name) + "+";
  const std::string key = KeyName(combination.virtualKey);
  return out + (key.empty() ? "?" : key);
}

std::string UnusableAsHotkey(const KeyCombination& combination) {
  if (KeyName(combination.virtualKey).empty()) return "no key Kwimp knows is given";
  if (IsFunctionKey(combination.virtualKey)) return {};
  if (combination.modifiers & (kCtrl | kAlt | kWin)) return {};
  return FormatKeyCombination(combination) + " needs Ctrl, Alt or Win: alone it would take the key from every program";
}

}  // namespace kwimp::hotkey
