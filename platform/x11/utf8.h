#pragma once
// UTF-8 decoding and encoding of single characters, for the X11 text properties and keysyms.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::x11 {

// Reads the character at s[i] and advances i past it; a malformed sequence is skipped one byte
// at a time and yields nullopt.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

void AppendUtf8(std::string& out, char32_t codePoint);

// Latin-1 bytes (the X STRING encoding) as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace kwimp::x11
