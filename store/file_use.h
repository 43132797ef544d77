#pragma once
// Opening files with repair (OpenRecordFile) and sharing them between windows through
// per-declaration use counts.
#include <array>
#include <memory>

#include "platform/directory_lock.h"

#include "store/records.h"
#include "store/store.h"
#include "store/warnings.h"

namespace kwimp::store {

class FileUse {
 public:
  FileUse(Store& store, Warnings& warnings);

  // Returns with the file open, or tells the user why not and ends the program (false comes
  // back only where the end-program function returns, as in tests).
  bool OpenRecordFile(File file, bool mayCreate);

  // The use protocol: the first taker opens the file, the last giver closes it. While any file
  // is open, the data directory's lock is held shared.
  bool Take(File file);
  void Give(File file);
  int UseCount(File file) const { return counts_[static_cast<std::size_t>(file)]; }

 private:
  bool HoldDirectory();

  Store& store_;
  Warnings& warnings_;
  std::array<int, kFileCount> counts_{};
  std::unique_ptr<directory_lock::Lock> directoryLock_;
};

// Everything a window needs of the store: the store, its warnings and the use counts.
class Session {
 public:
  Session(Store& store, msgbox::MessageBox& box, EndProgram endProgram)
      : store(store), warnings(store, box, std::move(endProgram)), files(store, warnings) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Store& store;
  Warnings warnings;
  FileUse files;
};

}  // namespace kwimp::store
