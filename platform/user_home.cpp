/*
 * Chooses the settings and data folders from the paths passed in, and brings a former settings
 * file to its new place.
 */
#include "platform/user_home.h"

#include "platform/file_copy.h"

namespace kwimp::home {
namespace fs = std::filesystem;

Places PlacesFor(const fs::path& programDir, const fs::path& userSettings, const fs::path& formerDir) {
  std::error_code ec;
  // With an empty programDir the marker would be looked for in the current directory.
  if (!programDir.empty() && fs::is_regular_file(programDir / kPortableMarker, ec))
    return {programDir, programDir / "Data", {}};
  if (userSettings.empty()) return {};
  const fs::path own = userSettings / "Kwimp";
  return {own, own, formerDir.empty() ? fs::path() : formerDir / "kwimp.ini"};
}

bool CarryOverSettings(const fs::path& formerSettings, const fs::path& settingsFile) {
  std::error_code ec;
  // Having nothing to copy counts as success, and existing settings win.
  if (formerSettings.empty() || fs::exists(settingsFile, ec) || !fs::is_regular_file(formerSettings, ec)) return true;
  fs::create_directories(settingsFile.parent_path(), ec);
  return !files::CopyIfMissing(formerSettings, settingsFile);
}

}  // namespace kwimp::home
