#pragma once
// Typing one playback entry: its text is split into lines, the IDE's automatic indentation is
// undone, brace tokens become values, key presses or pauses, and everything else is typed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "playback/stroke/evaluate.h"
#include "playback/stroke/key_table.h"
#include "playback/stroke/key_token.h"
#include "playback/stroke/line_traits.h"

namespace kwimp::stroke {

inline constexpr std::size_t kPlaybackWidth = 1999;  // an entry's text and a token's value
inline constexpr std::size_t kModifierWidth = 143;   // the global prefix and suffix

// The text queued when a macro is sent: the prefix, the strokes without trailing blanks and the
// suffix, joined. It is not cut: a text longer than kPlaybackWidth is queued in pieces
// (PlaybackPieces), so all of it is typed. Text from the clipboard is queued without them.
std::string PlaybackText(std::string_view prefix, std::string_view strokes, std::string_view suffix);

// Where typing stands when one piece of a long text is done, so that the next piece goes on as
// if the text were whole: the same common indentation, the backspaces the next line needs, and
// whether the next piece goes on with a line already begun.
struct LineState {
  std::size_t commonIndent = 0;  // blanks taken from the start of each line
  int previousIndent = 0;        // the indentation of the last line typed
  bool midLine = false;          // the piece ended inside a line
  int lineIndent = 0;            // the indentation of that line, when midLine
  bool operator==(const LineState&) const = default;
};

// One piece of a playback text. A whole text is one piece with nothing before or after it.
struct PlaybackPiece {
  std::string text;
  bool moreFollows = false;          // the text goes on in the next piece
  std::optional<LineState> resume;   // set when the piece goes on where the one before ended
};

struct StepOutcome {
  bool finished = true;
  int pause = 0;  // hundredths of a second to wait before the next step, when not finished
  // When finished: where the next piece of the same text goes on.
  std::optional<LineState> end;
};

// Types the piece through `keyboard` until it ends or a "{WAIT:n}" token asks for a pause of n
// hundredths. On a pause the piece holds what remains to be typed and the line state to go on
// with, so the step after the pause types what the text would have without it; when finished
// it is empty. A pause of zero, a negative one or one without a number is no pause. Only the
// last piece of a text gets the final line end rule (no Enter after a last line that has no
// line break). A whole text is one piece: PlaybackPiece{text, false, std::nullopt}.
// `editor` says what Enter does where the keys go: the IDE's copied indentation is taken back
// with backspaces; an editor that starts each new line at column 1 gets none.
StepOutcome PlaybackStep(PlaybackPiece& piece, const Evaluate& evaluate, const KeyTable& keys,
                         keyboard::Keyboard& keyboard, const LineTraits& editor = {});

}  // namespace kwimp::stroke
