#pragma once
#include <string>
#include <string_view>

namespace kwimp::stroke {

// Every carriage return plus line feed becomes a blank plus carriage return. The IDE takes a
// carriage return as Enter, and the blank keeps the line's length; a lone line feed stays.
std::string BlankBeforeCr(std::string_view s);

}  // namespace kwimp::stroke
