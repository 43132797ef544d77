#pragma once
// The IDE's key-code source file (keycodes.clw): one named key code per line, as in
// "F1Key EQUATE(0070H) !F1 Key". Read by the key-code import and by dry runs.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::stroke {

inline constexpr std::size_t kKeyNameWidth = 20;
inline constexpr std::size_t kKeyCodeLineWidth = 80;  // the parsing sees no more of a line

struct KeyCode {
  std::string name;  // upper case, at most kKeyNameWidth characters; blank for an indented line
  int code = 0;
  bool operator==(const KeyCode&) const = default;
};

// One line: a key, an error, or neither (a blank line). The name is the text before the first
// blank; the code is made of every hexadecimal digit between the first "(" and the next ")"
// (the whole line without a "("), so "EQUATE(100)" is 256 like "EQUATE(0100H)".
struct KeyCodeLine {
  std::optional<KeyCode> key;
  std::string error;
};
KeyCodeLine ParseKeyCodeLine(std::string_view line);

struct KeyCodeError {
  int line = 0;  // counted from 1
  std::string message;
  bool operator==(const KeyCodeError&) const = default;
};

// Where a key came from, for messages about it.
struct KeyOrigin {
  int line = 0;          // counted from 1
  std::string written;   // the name as the line writes it, before the upper case and the cut
  bool declared = false; // the line has the form of a key line: NAME EQUATE(code)
};

struct KeyCodeSource {
  std::vector<KeyCode> keys;       // in file order; duplicates are kept
  std::vector<KeyOrigin> origins;  // one for each key, in the same order
  std::vector<KeyCodeError> errors;
};

// Lines end in CR LF, LF or CR; a bad line is left out and reported with its number.
KeyCodeSource ParseKeyCodeSource(std::string_view text);

// Reads and parses a file; nullopt with the reason in `error` when the file cannot be read or
// a key's name holds NUL bytes or invalid UTF-8 ("FILE:LINE: NUL byte at column 3 in the name ...").
std::optional<KeyCodeSource> ReadKeyCodeFile(const std::string& path, std::string& error);

}  // namespace kwimp::stroke
