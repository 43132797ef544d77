#include "platform/sound_file.h"

#include <system_error>
#include <vector>

#include "platform/file_name.h"
#include "platform/text.h"

namespace kwimp::sound {
namespace {

namespace fs = std::filesystem;

using files::PathOf;

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// `dir`/`name`, or the one entry of `dir` whose name equals it without regard to case.
fs::path InDirectory(const fs::path& dir, const std::string& name) {
  if (IsFile(dir / PathOf(name))) return dir / PathOf(name);
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (text::EqualNoCase(files::Utf8Name(it->path().filename()), name) && IsFile(it->path())) return it->path();
  }
  return {};
}

}  // namespace

fs::path FindSoundFile(const std::string& name, const fs::path& programDir) {
  if (name.empty()) return {};
  const fs::path given = PathOf(name);
  if (given.has_parent_path()) return IsFile(given) ? given : fs::path();
  std::vector<fs::path> places = {fs::path()};
  if (!programDir.empty()) {
    places.push_back(programDir);
    places.push_back(programDir / "resources");
    places.push_back(programDir.parent_path() / "resources");
  }
  for (const auto& dir : places)
    if (auto found = InDirectory(dir, name); !found.empty()) return found;
  return {};
}

}  // namespace kwimp::sound
