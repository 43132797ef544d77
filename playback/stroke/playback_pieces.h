#pragma once
// A playback text longer than one queue entry holds is queued as consecutive pieces, each of
// which, typed after the one before, types what the whole text would.
#include <cstddef>
#include <string_view>
#include <vector>

#include "playback/stroke/playback_step.h"

namespace kwimp::stroke {

// The text in pieces of at most `width` characters, cut after a line end where the window has
// one, else inside a line right after a character that is not blank and not inside a {token}
// (nor after a "{" that the line never closes). Never between a carriage return and its line
// feed, never inside a character. A piece is longer only where its line offers no such place
// within the width: a token longer than the width, say. Never right after a pause token either. Every piece but the last says that more
// follows; none has a resume state yet (the queue hands it over when the piece before ends).
std::vector<PlaybackPiece> PlaybackPieces(std::string_view text, std::size_t width = kPlaybackWidth);

}  // namespace kwimp::stroke
