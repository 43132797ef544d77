#pragma once
// The supplied library as text (.kwl files, see resources/library/README.md): parsing with
// line-numbered errors, checking, and writing in the one canonical form.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace kwimp::store {

struct LibraryKind {
  KindRecord record;
  std::string file;
  int line = 0;  // of its "[kind]"
};

struct LibraryMacro {
  MacroRecord record;
  std::vector<std::int32_t> kinds;  // ascending when written
  std::string file;
  int line = 0;
  int strokesLine = 0;  // of its "strokes <<<": the stroke text's first line is the next one
};

struct LibraryEditor {
  EditorRecord record;
  std::string file;
  int line = 0;
  std::map<std::string, int, std::less<>> fieldLines;  // the line of each field given
};

struct Library {
  std::vector<LibraryKind> kinds;
  std::vector<LibraryMacro> macros;
  std::vector<LibraryEditor> editors;
};

struct TextError {
  std::string file;
  int line = 0;  // 0: the file as a whole
  std::string message;
  std::string ToString() const;  // "file:line: message"
};

// Adds the records of one file's text to `into`; bad lines are reported and skipped. A leading
// byte-order mark is skipped; lines may end in CR LF, LF or CR. A text with NUL bytes or
// invalid UTF-8 is refused whole, with the lines at fault.
std::vector<TextError> ParseLibraryText(std::string_view text, const std::string& fileName, Library& into);

// Identifiers, names, descriptions and extensions unique; links to existing kinds. (Whether an
// editor's patterns compile is for the code that matches them to say.)
std::vector<TextError> CheckLibrary(const Library& library);

// The canonical text: records in the given order, empty fields left out but for the ones every
// record has; a value with a blank at either end, or in double quotes, is written in double quotes.
std::string WriteKinds(const std::vector<LibraryKind>& kinds);
std::string WriteEditors(const std::vector<LibraryEditor>& editors);
// A value that the format cannot carry (a line break in a one-line field) is reported in
// `problems`.
std::string WriteMacros(const std::vector<LibraryMacro>& macros, std::vector<std::string>& problems);

}  // namespace kwimp::store
