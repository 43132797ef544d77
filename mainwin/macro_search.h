#pragma once
// Finding a macro as the user types: the macros whose name or description matches what was
// typed, best first. Plain C++; the palette shows the result in place of the tree.
//
// What was typed is split at blanks into words, and the case does not count (search_text.h says
// which scripts fold). Every word must match, in the order typed, each one after the place where
// the word before it matched; a "/" is an ordinary character, so it matches the path separator
// ("loop/cou" finds "Structures/LOOP/Counted"). A macro's tier is the weakest of its words':
//   1. segment:     the word begins a path segment ("loop", "count" for "Structures/LOOP/Counted")
//   2. word:        the word begins a word inside the name ("log" for "Comments/Change log")
//   3. description: the word begins a word of the description (words may go on there from the name)
//   4. subsequence: the word's characters appear in the name in order ("lpcnt")
// Macros of the current kind come before the others (which cannot be sent), then the better
// tier, then the tree's order of names.
//
// Everything a keystroke needs is prepared once per library: each macro's folded name and
// description with their word and segment starts, in one buffer, so a keystroke is one pass.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::mainwin {

struct SearchableMacro {
  std::string_view name;  // the full name as the tree shows it, its expressions expanded
  std::string_view description;
  bool qualifies = false;  // tied to the current kind
};

class MacroSearch {
 public:
  MacroSearch() = default;
  explicit MacroSearch(std::span<const SearchableMacro> macros);

  // Positions in the list given to the constructor, best first. Typed text with no word (empty
  // or blanks only) filters nothing: every macro, in name order.
  std::vector<std::size_t> Find(std::string_view typed) const;

  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::size_t nameBegin = 0;  // in text_: the folded name, a line end, the folded description
    std::size_t nameEnd = 0;
    std::size_t end = 0;
    std::uint64_t bytes = 0;      // one bit for each byte value (mod 64) that occurs in the two
    std::size_t source = 0;     // position in the constructor's list
    bool qualifies = false;
  };
  int TierOf(const Entry& entry, const std::vector<std::string>& words) const;
  bool MatchesAll(const Entry& entry, const std::vector<std::string>& words, int tier) const;
  std::size_t MatchWord(const Entry& entry, std::string_view word, std::size_t from, int tier) const;
  std::size_t FindMarked(std::string_view word, std::size_t from, std::size_t end, std::uint8_t mark) const;
  std::size_t FindSubsequence(std::string_view word, std::size_t from, std::size_t end) const;

  std::string text_;
  std::vector<std::uint8_t> marks_;  // one per byte of text_
  std::vector<Entry> entries_;       // in name order
};

}  // namespace kwimp::mainwin
