#pragma once
// The X STRING encoding (Latin-1) as UTF-8, for old-style window titles.
#include <string>
#include <string_view>

namespace kwimp::x11 {

// Latin-1 bytes (the X STRING encoding) as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace kwimp::x11
