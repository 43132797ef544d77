#pragma once
// Fixed-width text: every text field holds at most N characters, is blank-padded in meaning and
// compares without its trailing blanks. Text is UTF-8; widths count characters, not bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::text {

// Reads the character at s[i] and advances i past it; a malformed sequence is skipped one byte
// at a time and yields nullopt.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// The text as a message may show it: control characters and bytes that are no UTF-8 written as
// escapes ("\t", "\x1B"), cut after `maxChars` characters with "..." added, so a damaged input
// can neither drive the terminal nor flood it.
std::string Printable(std::string_view s, std::size_t maxChars = 80);

// Where a text stops being UTF-8 without NUL bytes, as a message ("NUL byte at column 3",
// "invalid UTF-8 at column 7"); empty when it is sound.
std::string EncodingFault(std::string_view s);

// The lines of a text whose lines end in CR LF, LF or CR alone, whatever the editor that wrote
// it prefers; a final line end starts no further line.
std::vector<std::string_view> Lines(std::string_view s);

// Number of characters (code points) in UTF-8 text; a stray byte counts as one character.
std::size_t CharCount(std::string_view s);

// The text cut to at most `width` characters, never splitting a character.
std::string Cut(std::string_view s, std::size_t width);
std::string_view CutView(std::string_view s, std::size_t width);
void CutInPlace(std::string& s, std::size_t width);

// The text without trailing blanks.
std::string_view TrimRight(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view Trim(std::string_view s);

// What a fixed-width field of `width` characters holds after `s` is stored in it.
std::string Fit(std::string_view s, std::size_t width);

// Comparison without regard to trailing blanks.
bool Equal(std::string_view a, std::string_view b);

// Byte order of the two texts as if both were padded with blanks to the same width.
int ComparePadded(std::string_view a, std::string_view b);

// Case folding of ASCII and the Latin-1 letters; other characters are left alone.
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
void UpperInPlace(std::string& s);

// Case-insensitive comparisons, also without regard to trailing blanks. Compare returns <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

// A short name for a text of any length: its 64-bit FNV-1a hash as 16 hex digits. It tells names
// apart; it guards nothing.
std::string Fingerprint(std::string_view s);

}  // namespace kwimp::text
