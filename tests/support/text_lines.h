#pragma once
// A typed text as lines, for comparing what an editor shows with the layout a macro asks for.
#include <string>
#include <vector>

namespace kwimp::testing {

std::vector<std::string> SplitLines(const std::string& text, const std::string& separator);
// Blanks at a line's end are left by the blank that playback types before each Enter.
std::vector<std::string> WithoutTrailingBlanks(std::vector<std::string> lines);

}  // namespace kwimp::testing
