#pragma once
// How the editor that gets the keys treats a new line, which decides what typing does to keep a
// macro's layout. The IDE's editor is the default.
#include <cstdint>

namespace kwimp::stroke {

// What Enter leaves in front of the caret on the new line.
enum class NewLine : std::uint8_t {
  kCopiesIndentation,  // the previous line's leading blanks, which typing takes back
  kStartsAtColumnOne,  // nothing: each line brings its own leading blanks
};

struct LineTraits {
  NewLine newLine = NewLine::kCopiesIndentation;
  // A blank typed before each Enter. The IDE wants it; editors that keep trailing blanks would
  // save one at the end of every line. Without it, empty lines still get theirs: macros place
  // the caret in a structure's body from it.
  bool blankBeforeEnter = true;
  bool operator==(const LineTraits&) const = default;
};

}  // namespace kwimp::stroke
