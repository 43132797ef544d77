#include "app/data_directory.h"

#include "platform/file_copy.h"
#include "platform/file_name.h"
#include "platform/user_home.h"
#include "store/store.h"

namespace kwimp::app {
namespace fs = std::filesystem;
namespace {

// The key table alone is no library: a key import may have made it.
bool HoldsLibrary(const fs::path& data) {
  const store::Store files(data);
  std::error_code ec;
  for (store::File f : {store::File::Kind, store::File::Macro, store::File::MacroKind})
    if (fs::exists(files.PathOf(f), ec)) return true;
  return false;
}

}  // namespace

std::optional<std::string> DefaultDataDirectory() {
  const fs::path data = home::Current().data;
  if (data.empty()) return std::nullopt;
  return files::Utf8Name(data);
}

std::string LayOutSuppliedLibrary(const fs::path& data, const fs::path& supplied) {
  std::error_code ec;
  // Without a library to lay out (a build tree), a directory that is not there stays an error of
  // the command line, which the start-up ignores.
  if (!fs::is_directory(supplied, ec)) return "";
  fs::create_directories(data, ec);
  if (!fs::is_directory(data, ec)) return files::Utf8Name(data) + ": cannot make the directory" + (ec ? ": " + ec.message() : "");
  if (HoldsLibrary(data)) return "";
  for (const auto& entry : fs::directory_iterator(supplied, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path to = data / entry.path().filename();
    if (const std::error_code failed = files::CopyIfMissing(entry.path(), to)) return files::Utf8Name(to) + ": " + failed.message();
  }
  return "";
}

}  // namespace kwimp::app
