#pragma once
// The stroke lint of `kwimp-cli library check`: every macro's stroke text checked with the
// names that playback binds (the stroke names and the fields of the palette's files).
#include <string>
#include <vector>

#include "playback/stroke/key_table.h"
#include "store/library_text.h"

namespace kwimp::cli {

struct LintWarning {
  std::string where;  // "FILE:LINE:COLUMN" of the token in the .kwl file
  std::string text;   // "macro "NAME": what is wrong"
};

// The warnings of every macro's strokes, in file order. Without `keys` key names are not judged.
std::vector<LintWarning> LintLibrary(const store::Library& library, const stroke::KeyTable* keys);

// Why each editor rule that cannot be used cannot, as "FILE:LINE: editor "NAME": ...": a
// pattern that does not compile, a title pattern without its group "doc". Such a rule would
// never match, so a library that has one is refused.
std::vector<std::string> EditorRuleErrors(const store::Library& library);

}  // namespace kwimp::cli
