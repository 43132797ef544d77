#pragma once
// Profile files: sections of key=value text entries, the store of every setting.
//
// Section and key names hold at most 63 characters, defaults and results at most 1023; trailing
// blanks are removed from all four texts. Sections and keys match without regard to case, and a
// rewrite keeps the file's spelling, order, comments and unknown lines. Writing an empty value
// keeps the key. Nothing is ever deleted. Reads of a missing or damaged file give the default;
// a write says whether the value reached the file, so that a caller can tell the user which
// file kept the old value.
//
// Files are read the way the Windows profile functions read them: blanks around a value go, and
// so does one pair of quotes (" or ') around the whole value. A value that begins with a blank,
// or that begins and ends with the same quote, is therefore written in double quotes, so that
// every value reads back as written less its trailing blanks. Only regular files of at most
// 16 MB are profile files; anything else (a FIFO, a device) reads as missing and is not written.
#include <string>
#include <string_view>

namespace kwimp::profile {

inline constexpr std::size_t kNameWidth = 63;
inline constexpr std::size_t kValueWidth = 1023;
inline constexpr char kSettingsFile[] = "kwimp.ini";

std::string Read(std::string_view section, std::string_view key, std::string_view fallback,
                 std::string_view file);
// False when the file does not hold the value afterwards (read-only, a folder that cannot be
// written, a full disk, not a regular file); the file is then as it was.
bool Write(std::string_view section, std::string_view key, std::string_view value,
           std::string_view file);

// Where names without a directory live: $KWIMP_PROFILE_DIR, else $XDG_CONFIG_HOME/kwimp, else
// ~/.config/kwimp.
std::string Directory();

// Makes a relative profile directory absolute against the current directory, so that a later
// change of directory does not move it. The start-up calls it before it enters the data
// directory.
void AnchorDirectory();

// The path that a profile name stands for; the empty name is the system profile.
std::string ResolvePath(std::string_view file);

}  // namespace kwimp::profile
