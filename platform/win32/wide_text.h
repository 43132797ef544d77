#pragma once
// UTF-8 to and from the UTF-16 of the Win32 API's W functions.
#include <string>
#include <string_view>

namespace kwimp::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace kwimp::win32
