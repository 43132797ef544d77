#pragma once
// Where this copy of the program keeps kwimp.ini and its data when nobody says otherwise. On
// Windows a program is installed for many users and cannot write its own folder or the Windows
// directory: each user's settings and library live in the user's own settings folder
// (%APPDATA%\Kwimp). A portable copy (a file kwimp.portable beside the program) keeps both
// beside itself. On Linux the settings stay in the profile directory and the data in the current
// directory.
#include <filesystem>

namespace kwimp::home {

inline constexpr char kPortableMarker[] = "kwimp.portable";

struct Places {
  std::filesystem::path settings;  // the folder of kwimp.ini; empty: the profile directory
  std::filesystem::path data;      // the data directory when none is named; empty: the current one
  std::filesystem::path formerSettings;  // the kwimp.ini an earlier version kept; empty: none
};

// The places of a program in `programDir` for a user whose settings folder is `userSettings`
// (empty when it cannot be told), where earlier versions kept kwimp.ini in `formerDir`.
Places PlacesFor(const std::filesystem::path& programDir, const std::filesystem::path& userSettings,
                 const std::filesystem::path& formerDir);

// This program's places on this system, for the user it runs as.
Places Current();

// Copies the former kwimp.ini to `settingsFile` when that is not there yet, so settings an
// earlier version kept are found once; the former file is left as it was. False when a copy
// was due and failed.
bool CarryOverSettings(const std::filesystem::path& formerSettings, const std::filesystem::path& settingsFile);

}  // namespace kwimp::home
