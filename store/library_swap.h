#pragma once
// Replacing a data directory's library as a whole. A builder writes the record files into a
// staging folder inside the data directory; renaming that folder to the swap folder commits the
// new library, and its files are then renamed over the old ones. Whoever takes the directory's
// lock next finishes a swap that a killed builder left, and a builder removes staging folders
// that killed builders left, so a failure or a kill at any point leaves the old library or the
// new one. Neither folder is a data directory: nothing opens record files in them but the
// builder.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/directory_lock.h"
#include "store/records.h"

namespace kwimp::store {

inline constexpr char kStagingFolder[] = ".kwimp-build";
inline constexpr char kSwapFolder[] = ".kwimp-swap";

// The files a library build writes.
inline constexpr File kLibraryFiles[] = {File::Kind, File::Macro, File::MacroKind, File::KeyStroke, File::Editor};

// Takes the lock of `data` without waiting, after finishing an interrupted swap (under the
// exclusive lock, whatever mode is asked for).
directory_lock::Result LockDataDirectory(const std::filesystem::path& data, directory_lock::Mode mode,
                                         std::string_view holder);

// Under the exclusive lock: an empty staging folder, in place of any a killed builder left.
// Returns "" or why not.
std::string PrepareStaging(const std::filesystem::path& data, std::filesystem::path& staging);

// Under the exclusive lock, with the complete library in the staging folder: commits it and
// moves its files into place. Returns "" or why not; before the commit, the old library stays.
std::string CommitStaging(const std::filesystem::path& data);

// For tests only: called with the name of each step a build reaches ("locked", "kinds written",
// "staged", "committed", "moved <file>"), so a test can kill or hold the builder there.
using BuildStepHook = void (*)(std::string_view step);
void SetBuildStepHook(BuildStepHook hook);
void BuildStep(std::string_view step);

}  // namespace kwimp::store
