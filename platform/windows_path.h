#pragma once
// File names written for Windows ("C:\cw20\libsrc\keycodes.clw", as the IDE's settings and our
// own kwimp.ini hold them) turned into names this system can open. On Windows a name is used as
// written. Elsewhere a backslash separates directories, and a drive letter stands for a drive of
// the Wine prefix the IDE runs in: C: is `prefix/drive_c`, any other letter `prefix/dosdevices/x:`
// when that exists. A name that begins with a backslash but has no drive is on the current drive,
// which under Wine is C:. Each directory and the file name match without regard to case, as they
// do for the IDE, when the exact spelling does not exist.
#include <filesystem>
#include <optional>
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

// True when `name` is a Windows name (a drive letter, or a backslash) that LocalName maps.
bool IsWindowsName(std::string_view name);

// The name a Windows program (an IDE on Windows, or under Wine in the given prefix) uses for the
// local file `path`. On Windows the absolute path itself. Elsewhere its place on the prefix's
// drives: the drive whose folder (prefix/dosdevices/x:, C: also prefix/drive_c) holds it most
// closely, else Z:, Wine's drive for the root.
std::string WindowsName(const std::filesystem::path& path, const std::filesystem::path& winePrefix);
std::string WindowsName(const std::filesystem::path& path);

// `name` as a program that reads its settings in the ANSI code page gets it, or nullopt when it
// cannot: on Windows the name when the code page holds every character of it, else its short
// (8.3) form when that exists and does; elsewhere the name when it is ASCII (the settings files
// are written in UTF-8 there, which a Windows program under Wine would misread).
std::optional<std::string> AnsiName(std::string_view name);

// The Windows program that an IDE's menu entry starts, as a local path. On Windows the running
// program itself. Elsewhere KWIMP.EXE, in any case, in `dataDirectory` (the Windows program laid
// out with the library) or beside `runningProgram`; nullopt when there is none.
std::optional<std::filesystem::path> WindowsProgram(const std::filesystem::path& runningProgram,
                                                    const std::filesystem::path& dataDirectory);

}  // namespace kwimp::windows_path
