#pragma once
// The file side of profile.h, one per system: the portable text reader and writer on POSIX
// systems, the Win32 profile API on Windows. Texts come in already cut, trimmed and quoted;
// `path` is resolved, and empty for the system's own profile (which only Windows has).
#include <string>

namespace kwimp::profile::detail {

// Where names without a directory live when $KWIMP_PROFILE_DIR is not set.
std::string DefaultDirectory();

// Whether the system keeps a profile of its own for the empty file name (used when
// $KWIMP_PROFILE_DIR is not set); where it does not, win.ini in the profile directory is it.
bool HasSystemProfile();

std::string ReadEntry(const std::string& section, const std::string& key, const std::string& fallback,
                      const std::string& path);
// False when the entry could not be written.
bool WriteEntry(const std::string& section, const std::string& key, const std::string& value, const std::string& path);

}  // namespace kwimp::profile::detail
