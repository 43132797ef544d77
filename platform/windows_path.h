#pragma once
// File names written for Windows ("C:\cw20\libsrc\keycodes.clw", as the IDE's settings and our
// own kwimp.ini hold them) turned into names this system can open. On Windows a name is used as
// written. Elsewhere a backslash separates directories, and a drive letter stands for a drive of
// the Wine prefix the IDE runs in: C: is `prefix/drive_c`, any other letter `prefix/dosdevices/x:`
// when that exists. A name that begins with a backslash but has no drive is on the current drive,
// which under Wine is C:. Each directory and the file name match without regard to case, as they
// do for the IDE, when the exact spelling does not exist.
#include <filesystem>
#include <string>
#include <string_view>

namespace kwimp::windows_path {

// The Wine prefix: $WINEPREFIX, else ~/.wine.
std::filesystem::path WinePrefix();

// `name` under the given Wine prefix; a name with neither a backslash nor a drive letter is a
// name of this system already and is returned unchanged.
std::string LocalName(std::string_view name, const std::filesystem::path& winePrefix);

// `name` under WinePrefix().
std::string LocalName(std::string_view name);

}  // namespace kwimp::windows_path
