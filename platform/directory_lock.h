#pragma once
// One advisory lock per data directory, kept in a lock file inside it: the program holds it
// shared while it has the record files open, a builder or key importer takes it exclusive, so
// neither replaces files that the other is using. Nobody waits: a refused taker says who holds
// the lock. flock on POSIX; LockFileEx (shared or exclusive, fail immediately) fits the same
// shape on Windows.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kwimp::directory_lock {

inline constexpr char kFileName[] = "kwimp.lock";

enum class Mode { kShared, kExclusive };

// Held until destroyed.
class Lock {
 public:
  virtual ~Lock() = default;
};

struct Result {
  std::unique_ptr<Lock> lock;  // null when not taken
  bool busy = false;           // another process holds it in a mode that excludes this one
  std::string why;             // when not taken: names the directory and, when busy, the holders
};

// Takes the lock of `directory` without waiting. `holder` says who takes it ("a library
// build"); a refused taker names the holders that still run, with their process ids. A lock
// file that cannot be opened or made refuses every taker with the reason, except that a shared
// taker gets a lock that holds nothing where there is nothing to guard: no folder at all, or one
// that no one can write (a read-only file system or medium).
Result TryTake(const std::filesystem::path& directory, Mode mode, std::string_view holder);

}  // namespace kwimp::directory_lock
