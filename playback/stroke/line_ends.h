#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kwimp::stroke {

// Every carriage return plus line feed becomes a blank plus carriage return. The IDE takes a
// carriage return as Enter, and the blank keeps the line's length. A lone line feed, as programs
// on Linux end their lines, is a line end too and becomes the same; a lone carriage return is
// one already and stays, so the text is the same after a second pass.
std::string BlankBeforeCr(std::string_view s);

// The same for an editor that keeps the blank before each Enter: carriage returns alone, but for
// empty lines, which keep their blank. Macros count on it to place the caret in the body of a
// structure ({UpKey}{EndKey} then blanks, or a backspace, from that blank). With
// `startsMidLine` the text goes on with a line already begun, so its first line is not empty.
std::string BlankBeforeCrOfEmptyLines(std::string_view s, bool startsMidLine);

// The length of the line end `s` ends with: 2 for a carriage return plus line feed, 1 for a
// lone carriage return or line feed, 0 for none.
std::size_t FinalLineEndLength(std::string_view s);

}  // namespace kwimp::stroke
