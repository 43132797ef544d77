#include <windows.h>
#include <shlobj.h>

#include "platform/environment.h"
#include "platform/file_name.h"
#include "platform/profile_file.h"
#include "platform/sound_file.h"
#include "platform/user_home.h"

namespace kwimp::home {
namespace {

// %APPDATA% first, as the Start-menu entry passes it, then the shell's own answer.
std::filesystem::path UserSettingsFolder() {
  const std::string variable = environment::GetOr("APPDATA", "");
  if (!variable.empty()) return files::PathOf(variable);
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) return {};
  return std::filesystem::path(folder);
}

}  // namespace

// Earlier versions kept kwimp.ini where the profile API puts a name without a directory.
Places Current() {
  return PlacesFor(sound::ProgramDirectory(), UserSettingsFolder(), files::PathOf(profile::detail::DefaultDirectory()));
}

}  // namespace kwimp::home
