#include "store/library_swap.h"

#include "platform/file_name.h"
#include "store/store.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;

BuildStepHook stepHook = nullptr;

std::string Failure(const std::string& doing, const fs::path& path, const std::error_code& ec) {
  return "cannot " + doing + " " + files::Utf8Name(path) + ": " + ec.message();
}

// Moves what the swap folder still holds over the old files and removes the folder. Each move
// is one rename, so running this again after a kill goes on where it stopped.
std::string FinishSwap(const fs::path& data) {
  const fs::path swap = data / kSwapFolder;
  std::error_code ec;
  if (!fs::exists(swap, ec)) return {};
  Store staged(swap), target(data);
  for (File f : kLibraryFiles) {
    const fs::path from = staged.PathOf(f);
    if (!fs::exists(from, ec)) continue;
    const fs::path to = target.PathOf(f);
    // A hot journal left by a process killed while writing the old file would be played back
    // into the new one.
    fs::path journal = to;
    journal += "-journal";
    fs::remove(journal, ec);
    if (ec) return Failure("remove", journal, ec);
    fs::rename(from, to, ec);
    if (ec) return Failure("move the new library file into place as", to, ec);
    BuildStep("moved " + files::Utf8Name(to.filename()));
  }
  fs::remove_all(swap, ec);
  if (ec) return Failure("remove", swap, ec);
  return {};
}

}  // namespace

directory_lock::Result LockDataDirectory(const fs::path& data, directory_lock::Mode mode, std::string_view holder) {
  using directory_lock::Mode;
  std::error_code ec;
  if (mode == Mode::kShared && fs::exists(data / kSwapFolder, ec)) {
    auto finisher = directory_lock::TryTake(data, Mode::kExclusive, holder);
    if (!finisher.lock) return finisher;
    if (std::string error = FinishSwap(data); !error.empty()) return {nullptr, false, error};
  }
  auto taken = directory_lock::TryTake(data, mode, holder);
  if (taken.lock && mode == Mode::kExclusive)
    if (std::string error = FinishSwap(data); !error.empty()) return {nullptr, false, error};
  return taken;
}

std::string PrepareStaging(const fs::path& data, fs::path& staging) {
  staging = data / kStagingFolder;
  std::error_code ec;
  fs::remove_all(staging, ec);
  if (ec) return Failure("remove the unfinished build", staging, ec);
  fs::create_directory(staging, ec);
  if (ec) return Failure("make", staging, ec);
  return {};
}

std::string CommitStaging(const fs::path& data) {
  std::error_code ec;
  fs::rename(data / kStagingFolder, data / kSwapFolder, ec);
  if (ec) {
    const std::string error = Failure("commit the new library in", data / kStagingFolder, ec);
    fs::remove_all(data / kStagingFolder, ec);
    return error;
  }
  BuildStep("committed");
  return FinishSwap(data);
}

void SetBuildStepHook(BuildStepHook hook) { stepHook = hook; }

void BuildStep(std::string_view step) {
  if (stepHook) stepHook(step);
}

}  // namespace kwimp::store
