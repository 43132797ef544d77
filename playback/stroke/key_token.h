#pragma once
// What a brace token that is no expression means: a pause, a key pressed some times, or text
// typed as it stands. Playback acts on it; the library lint reports the tokens it would type.
#include <string>
#include <string_view>

#include "playback/stroke/key_table.h"

namespace kwimp::stroke {

inline constexpr std::size_t kKeyTokenWidth = 20;
// A repeat count above this presses the key this often, so a slip such as "{DOWNKEY:99999999}"
// cannot keep the IDE busy for days.
inline constexpr int kMaxRepeat = 9999;

struct KeyToken {
  enum class Kind {
    kPause,    // "{WAIT:50}"
    kNoPause,  // "{WAIT:0}", "{WAIT:x}": no pause, and nothing typed
    kKey,      // a named key or a numeric key code, pressed `count` times
    kLiteral,  // typed as `text`, braces included
  };
  Kind kind = Kind::kLiteral;
  int pause = 0;     // kPause: hundredths of a second
  int code = 0;      // kKey
  int count = 1;     // kKey
  std::string name;  // kKey, kLiteral: the name looked up, without a repeat count
  std::string text;  // kLiteral
};

// The token's text between the braces, cut to kKeyTokenWidth characters first.
KeyToken ReadKeyToken(std::string_view token, const KeyTable& keys);

// A token whose value is the number spelt by its own digits ("{13}", or "{PARM2}" holding 2)
// means a key code, not text to type.
bool IsNumericToken(std::string_view token, std::string_view value);

}  // namespace kwimp::stroke
