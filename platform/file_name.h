#pragma once
// File names held as std::string are UTF-8 on every system. A std::filesystem::path is wide on
// Windows, and its narrow constructor and string() go through the ANSI code page there, which
// garbles or refuses other characters: every meeting of the two goes through these.
#include <filesystem>
#include <string>
#include <string_view>

namespace kwimp::files {

std::string Utf8Name(const std::filesystem::path& path);
std::filesystem::path PathOf(std::string_view utf8Name);

}  // namespace kwimp::files
