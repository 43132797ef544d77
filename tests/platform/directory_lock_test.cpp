// The data directory's lock within one process: flock locks of separate openings exclude each
// other as those of separate processes do, so the modes can be tried here.
#include <gtest/gtest.h>

#include "platform/directory_lock.h"
#include "tests/support/temp_dir.h"

namespace kwimp::directory_lock {
namespace {

using kwimp::testing::TempDir;

struct ModeCase {
  Mode held, wanted;
  bool taken;
};

class LockModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LockModes, OnlySharedTakersGoTogether) {
  TempDir dir;
  const auto first = TryTake(dir.path(), GetParam().held, "the first");
  ASSERT_TRUE(first.lock) << first.why;
  const auto second = TryTake(dir.path(), GetParam().wanted, "the second");
  EXPECT_EQ(second.lock != nullptr, GetParam().taken);
  EXPECT_EQ(second.busy, !GetParam().taken);
  EXPECT_EQ(second.why.rfind(dir.path().string() + " is in use by ", 0) == 0, !GetParam().taken) << second.why;
}

INSTANTIATE_TEST_SUITE_P(Table, LockModes,
                         ::testing::Values(ModeCase{Mode::kShared, Mode::kShared, true},
                                           ModeCase{Mode::kShared, Mode::kExclusive, false},
                                           ModeCase{Mode::kExclusive, Mode::kShared, false},
                                           ModeCase{Mode::kExclusive, Mode::kExclusive, false}));

TEST(DirectoryLock, IsGivenBackWhenItsHolderGoes) {
  TempDir dir;
  auto shared = TryTake(dir.path(), Mode::kShared, "a reader");
  ASSERT_TRUE(shared.lock);
  EXPECT_FALSE(TryTake(dir.path(), Mode::kExclusive, "a writer").lock);
  shared.lock.reset();
  EXPECT_TRUE(TryTake(dir.path(), Mode::kExclusive, "a writer").lock);
}

TEST(DirectoryLock, AFolderWithoutRoomForTheLockFileRefusesOnlyExclusiveTakers) {
  TempDir dir;
  const auto missing = dir.path() / "missing";
  EXPECT_TRUE(TryTake(missing, Mode::kShared, "a reader").lock);
  const auto exclusive = TryTake(missing, Mode::kExclusive, "a writer");
  EXPECT_FALSE(exclusive.lock);
  EXPECT_FALSE(exclusive.busy);
  EXPECT_NE(exclusive.why.find("kwimp.lock: cannot make the lock file"), std::string::npos) << exclusive.why;
}

}  // namespace
}  // namespace kwimp::directory_lock
