// Reading a library's source directory: SRC/kinds.kwl, SRC/macros/*.kwl and SRC/editors.kwl.
#include <algorithm>
#include <system_error>

#include "platform/file_name.h"
#include "platform/file_read.h"
#include "store/library_files.h"

namespace kwimp::store {

namespace fs = std::filesystem;

namespace {

// The macro files in name order. Every entry named *.kwl counts, so a directory or a FIFO of
// that name is reported when it is read rather than silently passed over.
std::vector<fs::path> MacroFiles(const fs::path& folder, std::vector<TextError>& errors) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    errors.push_back({files::Utf8Name(folder), 0, "no such directory; the macros of a library are in macros/*.kwl"});
    return {};
  }
  std::vector<fs::path> files;
  fs::directory_iterator entry(folder, ec);
  for (; !ec && entry != fs::directory_iterator(); entry.increment(ec))
    if (entry->path().extension() == ".kwl") files.push_back(entry->path());
  if (ec) errors.push_back({files::Utf8Name(folder), 0, "cannot be listed: " + ec.message()});
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<TextError> ReadLibrarySource(const fs::path& source, Library& out) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) return {{files::Utf8Name(source), 0, "no such directory"}};
  std::vector<TextError> errors;
  std::vector<fs::path> files{source / "kinds.kwl"};
  // A library of the time before editor rules has none: no rules of its own. Anything of the
  // name, a dangling link included, is read and reported if it is no text.
  if (fs::exists(fs::symlink_status(source / kEditorsFile, ec))) files.push_back(source / kEditorsFile);
  const auto macros = MacroFiles(source / "macros", errors);
  files.insert(files.end(), macros.begin(), macros.end());
  for (const auto& file : files) {
    const files::ReadResult read = files::ReadRegularFile(files::Utf8Name(file));
    if (!read.content) {
      errors.push_back({files::Utf8Name(file), 0, read.error});
      continue;
    }
    auto more = ParseLibraryText(*read.content, files::Utf8Name(file), out);
    errors.insert(errors.end(), more.begin(), more.end());
  }
  if (errors.empty()) errors = CheckLibrary(out);
  return errors;
}

}  // namespace kwimp::store
