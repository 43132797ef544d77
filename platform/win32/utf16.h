#pragma once
// UTF-8 (the program's text) to and from UTF-16 (the Win32 API's wide text). Malformed input
// becomes U+FFFD rather than failing, so a damaged title or name still reads.
#include <string>
#include <string_view>

namespace kwimp::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace kwimp::win32
