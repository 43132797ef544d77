#pragma once
// What a supplied macro must leave in the stand-in IDE's editor, worked out apart from playback:
// its lines with each expression's value (from kwimp-cli eval) and without its key tokens.
#include <string>
#include <utility>
#include <vector>

#include "store/library_text.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {

// Every macro of resources/library, in the order of their ids.
std::vector<store::LibraryMacro> SuppliedMacros();

// The values the program takes from the IDE's title and the Options window, as kwimp-cli eval
// "--now"/"--set" arguments: the clock at `now`, then each name=value.
std::vector<std::string> EvalArguments(const std::string& now, const std::vector<std::pair<std::string, std::string>>& values);

// The macro's lines as they must stand in the editor when it is typed at `indent` with its
// parameters' defaults, its expressions evaluated with `evalArgs`.
std::vector<std::string> MacroLayout(const TempDir& dir, const store::MacroRecord& m, const std::string& indent,
                                     const std::vector<std::string>& evalArgs);

}  // namespace kwimp::testing
