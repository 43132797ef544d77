#pragma once
// Typing one playback entry: its text is split into lines, the IDE's automatic indentation is
// undone, brace tokens become values, key presses or pauses, and everything else is typed.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "playback/stroke/evaluate.h"
#include "playback/stroke/key_table.h"
#include "playback/stroke/key_token.h"

namespace kwimp::stroke {

inline constexpr std::size_t kPlaybackWidth = 1999;  // an entry's text and a token's value
inline constexpr std::size_t kModifierWidth = 143;   // the global prefix and suffix

// The text queued when a macro is sent: the prefix, the strokes without trailing blanks and the
// suffix, joined and cut to kPlaybackWidth. Text from the clipboard is queued without them.
std::string PlaybackText(std::string_view prefix, std::string_view strokes, std::string_view suffix);

struct StepOutcome {
  bool finished = true;
  int pause = 0;  // hundredths of a second to wait before the next step, when not finished
};

// Types the entry through `keyboard` until it ends or a "{WAIT:n}" token asks for a pause of n
// hundredths. On a pause the entry holds what remains to be typed, as a text of its own; when
// finished it is empty. A pause of zero, a negative one or one without a number is no pause.
StepOutcome PlaybackStep(std::string& entry, const Evaluate& evaluate, const KeyTable& keys,
                         keyboard::Keyboard& keyboard);

}  // namespace kwimp::stroke
