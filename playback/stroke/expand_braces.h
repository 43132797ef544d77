#pragma once
// Stroke text shown with its expressions evaluated: the macro tree and the parameter prompt
// display stroke texts this way. Key names and pauses are no expressions, so they vanish.
#include <cstddef>
#include <string>
#include <string_view>

#include "playback/stroke/evaluate.h"

namespace kwimp::stroke {

inline constexpr std::size_t kExpandedWidth = 4095;

// Text outside braces is kept, blanks between tokens too, as playback types them; only the
// result's trailing blanks go. Each "{...}" becomes its value without trailing blanks, or
// nothing when it fails; a "{" without a "}" leaves the rest of the text as it is. At most
// kExpandedWidth characters: once the result is full, no further token is evaluated.
std::string ExpandBraces(std::string_view text, const Evaluate& evaluate);

}  // namespace kwimp::stroke
