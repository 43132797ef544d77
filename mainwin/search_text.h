#pragma once
// Text as the macro search compares it: folded to one case, with the places where a path
// segment or a word begins marked, so a keystroke's search is plain byte matching.
//
// Folding covers ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (the scripts whose cases
// differ by a fixed rule); other characters, and accents, compare as written. A byte that is no
// UTF-8 becomes U+FFFD, so the folded text is always sound UTF-8 and a match found by bytes
// always starts on a character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::mainwin {

// Marks on the first byte of a character.
inline constexpr std::uint8_t kWordStart = 1;     // a word begins here
inline constexpr std::uint8_t kSegmentStart = 2;  // a path segment begins here (also a word start)

// The one-case form of a character.
char32_t FoldForSearch(char32_t c);

// The one-case form of a text (what a user typed), malformed bytes as U+FFFD.
std::string FoldForSearch(std::string_view text);

// Appends the folded `text` to `folded` and one mark byte per byte of it to `marks`. Words begin
// after a character that is no letter or digit, at a separator itself, between a small and a
// capital letter ("LoopCounted"), and where digits begin or end. With `isPath`, each "/" and the
// first non-blank character after it (or at the start) also begin a segment.
void AppendSearchText(std::string_view text, bool isPath, std::string& folded, std::vector<std::uint8_t>& marks);

}  // namespace kwimp::mainwin
