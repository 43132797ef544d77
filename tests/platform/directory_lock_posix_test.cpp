// The data directory's lock where another user made the lock file or owns the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/directory_lock.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

namespace kwimp::directory_lock {
namespace {

using kwimp::testing::TempDir;

// A lock file that a stranger made (the taker may not write it, or may not even read it) or a
// folder where the taker cannot make one: a taker that cannot hold the lock is told why, and one
// that can read the file holds a lock that keeps a builder out.
struct StrangerCase {
  const char* what;
  mode_t lockFileMode;  // 0: no lock file; the folder is the stranger's
  bool taken;
};

void PrintTo(const StrangerCase& c, std::ostream* os) { *os << c.what; }

class StrangersLockFile : public ::testing::TestWithParam<StrangerCase> {};

TEST_P(StrangersLockFile, NoTakerGoesOnWithoutTheLock) {
  if (!kwimp::testing::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  const uid_t uid = kwimp::testing::UnusedUserId();
  const auto data = dir.path() / "data";
  std::filesystem::create_directory(data);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const auto lockFile = data / kFileName;
  if (GetParam().lockFileMode) {
    TempDir::Write(lockFile.string(), "");
    ASSERT_EQ(chmod(lockFile.c_str(), GetParam().lockFileMode), 0);
    ASSERT_EQ(chown(lockFile.c_str(), kwimp::testing::kUnprivilegedId, kwimp::testing::kUnprivilegedId), 0);
    ASSERT_EQ(chown(data.c_str(), uid, uid), 0);
  } else {
    ASSERT_EQ(chown(data.c_str(), kwimp::testing::kUnprivilegedId, kwimp::testing::kUnprivilegedId), 0);
  }
  const std::string err = dir.File("err");
  const int code = kwimp::testing::RunAsUser(uid, err, [&] {
    const auto shared = TryTake(data, Mode::kShared, "the program kwimp");
    if (!shared.lock) {
      std::fprintf(stderr, "%s", shared.why.c_str());
      return shared.busy ? 3 : 1;
    }
    // Held for real: a builder's exclusive try is refused as busy.
    return TryTake(data, Mode::kExclusive, "a library build").busy ? 0 : 2;
  });
  const std::string said = TempDir::Read(err);
  if (GetParam().taken) {
    EXPECT_EQ(code, 0) << said;
  } else {
    EXPECT_EQ(code, 1) << "the taker went on without the lock";
    EXPECT_NE(said.find(lockFile.string()), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EACCES)), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrangersLockFile,
                         ::testing::Values(StrangerCase{"a lock file only its maker may open", 0600, false},
                                           StrangerCase{"a lock file the taker may only read", 0644, true},
                                           StrangerCase{"a folder where the taker cannot make one", 0, false}));

}  // namespace
}  // namespace kwimp::directory_lock
