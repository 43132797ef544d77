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

// The same line ends as carriage returns alone, for editors that keep a blank before one.
std::string CrOnly(std::string_view s);

// The length of the line end `s` ends with: 2 for a carriage return plus line feed, 1 for a
// lone carriage return or line feed, 0 for none.
std::size_t FinalLineEndLength(std::string_view s);

}  // namespace kwimp::stroke
