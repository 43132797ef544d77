#include "store/file_use.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "store/errors.h"
#include "store/layout.h"
#include "store/library_swap.h"

namespace kwimp::store {

namespace {

// A build under way is waited for as long as a locked file is ("Recover=10").
constexpr auto kBuildWait = std::chrono::seconds(10);
constexpr auto kBuildPoll = std::chrono::milliseconds(100);

}  // namespace

FileUse::FileUse(Store& store, Warnings& warnings) : store_(store), warnings_(warnings) {}

// A builder or key import cannot then replace the files under the program.
bool FileUse::HoldDirectory() {
  if (directoryLock_) return true;
  const auto directory = store_.PathOf(File::Kind).parent_path();
  const auto deadline = std::chrono::steady_clock::now() + kBuildWait;
  for (;;) {
    auto taken = LockDataDirectory(directory, directory_lock::Mode::kShared, "the program kwimp");
    if (taken.lock) {
      directoryLock_ = std::move(taken.lock);
      return true;
    }
    if (!taken.busy || std::chrono::steady_clock::now() > deadline) {
      warnings_.Halt(taken.why);
      return false;
    }
    std::this_thread::sleep_for(kBuildPoll);
  }
}

bool FileUse::OpenRecordFile(File file, bool mayCreate) {
  const std::string name = store_.FileName(file);
  int code = store_.OpenFile(file, OpenMode::kShared);
  if (code == kFileLocked) {
    store_.SendOption(file, "Recover=10");
    code = store_.OpenFile(file, OpenMode::kShared);
  }
  if (code == kNoError || code == kFileAlreadyOpen) return true;
  switch (code) {
    case kFileNotFound:
      if (!mayCreate || store_.CreateFile(file) != kNoError) {
        warnings_.StandardWarning(4, name);
        return false;
      }
      if (store_.OpenFile(file, OpenMode::kShared) == kNoError) return true;
      warnings_.StandardWarning(5, name);
      return false;
    case kInvalidDeclaration:
      warnings_.StandardWarning(1, name);
      return false;
    case kKeysMustBeRebuilt:
      if (warnings_.StandardWarning(2, name) != msgbox::kYes) return false;
      if (store_.RebuildKeys(file) != kNoError) {
        warnings_.StandardWarning(3, name);
        return false;
      }
      code = store_.OpenFile(file, OpenMode::kShared);
      if (code == kNoError || code == kFileAlreadyOpen) return true;
      break;
    default:
      break;
  }
  warnings_.StandardWarning(30, name);
  warnings_.Halt("Disk Error");
  return false;
}

bool FileUse::Take(File file) {
  int& count = counts_[static_cast<std::size_t>(file)];
  if (count == 0 && (!HoldDirectory() || !OpenRecordFile(file, DeclarationOf(file).layout->mayCreate))) return false;
  ++count;
  return true;
}

void FileUse::Give(File file) {
  int& count = counts_[static_cast<std::size_t>(file)];
  if (count == 0) return;
  if (--count == 0) store_.CloseFile(file);
  if (std::all_of(counts_.begin(), counts_.end(), [](int c) { return c == 0; })) directoryLock_.reset();
}

}  // namespace kwimp::store
