#pragma once
// A global hotkey: one key combination that reaches Kwimp whichever program has the keyboard
// focus, as the way to bring the palette up without leaving the keyboard.
//
// A combination has a text form, "Ctrl+Alt+K", kept in kwimp.ini and shown in Options: the
// modifiers Ctrl, Alt, Shift and Win (also written Super), then one key: a letter, a digit,
// F1-F24, or a key by its name in the IDE's key-code file without "Key" ("Enter", "PgUp",
// "KeyPad5"; also "EnterKey"). Case and blanks around the parts do not count; Format writes the
// modifiers in that order and the key's first name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::hotkey {

enum Modifier : unsigned {
  kCtrl = 1,
  kAlt = 2,
  kShift = 4,
  kWin = 8,
};

struct KeyCombination {
  unsigned modifiers = 0;  // Modifier bits
  int virtualKey = 0;      // the key in the IDE's numbering (the low byte of its key codes)
  bool operator==(const KeyCombination&) const = default;
};

inline constexpr std::string_view kDefaultHotkey = "Ctrl+Alt+K";

// nullopt when the text is no combination; `why` then says what is wrong with it.
std::optional<KeyCombination> ParseKeyCombination(std::string_view text, std::string* why = nullptr);
std::string FormatKeyCombination(const KeyCombination& combination);

// Why the combination cannot be a hotkey, empty when it can: a letter, digit or named key needs
// Ctrl, Alt or Win, or it would take that key from every program; F1-F24 may go alone.
std::string UnusableAsHotkey(const KeyCombination& combination);

enum class Outcome {
  kRegistered,
  kTaken,        // another program holds the combination
  kInvalid,      // no hotkey can be made of it (see UnusableAsHotkey), or the keyboard lacks the key
  kUnavailable,  // the system offers no hotkeys here (no X display)
};

struct Registration {
  Outcome outcome = Outcome::kInvalid;
  // kTaken: who holds it, by name where the system can tell, else "another program"; otherwise
  // why not, a short text for a message; empty when registered.
  std::string detail;
};

class HotkeyService {
 public:
  virtual ~HotkeyService() = default;

  // Gives up the combination registered before, then registers this one. While it stays
  // registered, every press calls `onPressed` once (holding the keys down does not repeat it),
  // on a thread of the service's own: the caller moves the work to its own thread (the palette
  // posts it to the Qt thread) and neither registers nor unregisters from inside the call.
  virtual Registration Register(const KeyCombination& combination, std::function<void()> onPressed) = 0;
  // Gives the combination back; once it returns, `onPressed` is not running and is not called again.
  virtual void Unregister() = 0;
};

}  // namespace kwimp::hotkey
