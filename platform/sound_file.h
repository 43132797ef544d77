#pragma once
// Where a sound named without a directory is found: the current (data) directory, then
// beside the program, then in the resources folder beside it or one level up (the build tree).
// Names match without regard to case, as files copied from Windows may be named in capitals.
#include <filesystem>
#include <string>

namespace kwimp::sound {

// The file to play for `name` (UTF-8), or an empty path when there is none.
std::filesystem::path FindSoundFile(const std::string& name, const std::filesystem::path& programDir);

// The directory of the running program; empty when it cannot be told. One per system
// (posix/, win32/).
std::filesystem::path ProgramDirectory();

}  // namespace kwimp::sound
