#pragma once
// The supplied library between its text form (a source directory with kinds.kwl, macros/*.kwl
// and optionally editors.kwl) and the record files of a data directory.
#include <filesystem>
#include <string>
#include <vector>

#include "store/library_text.h"

namespace kwimp::store {

// The editor rules' file beside kinds.kwl.
inline constexpr char kEditorsFile[] = "editors.kwl";

// Reads SRC/kinds.kwl, SRC/editors.kwl when there is one, and every SRC/macros/*.kwl (in name
// order) and checks the whole; a missing macros folder, a .kwl that is no regular file or one of
// more than 16 MB is an error.
std::vector<TextError> ReadLibrarySource(const std::filesystem::path& source, Library& out);

// Writes kind.tps, macro2.TPS, MACROKIND.TPS, EDITOR.TPS (empty for a source without editor
// rules) and an empty KEYSTROKE.TPS into `data`, which is made when missing. Existing files are
// replaced only with `overwrite`. Returns "" or why not.
std::string BuildDataFiles(const Library& library, const std::filesystem::path& data, bool overwrite);

// Reads the kinds, macros, links and editor rules of a data directory, in identifier order. A
// data directory built before editor rules existed has no EDITOR.TPS: it has no rules.
std::string ReadDataFiles(const std::filesystem::path& data, Library& out, std::vector<std::string>& problems);

// Writes OUT/kinds.kwl, one OUT/macros/<first branch>.kwl per first branch of the names and,
// when there are editor rules, OUT/editors.kwl.
std::string WriteLibrarySource(const Library& library, const std::filesystem::path& out, bool overwrite,
                               std::vector<std::string>& problems);

// The macros file a macro goes to on export: its first branch, in lower case.
std::string TopicFileName(const std::string& macroName);

}  // namespace kwimp::store
