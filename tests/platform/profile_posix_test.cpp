// The portable profile files' own promises, where POSIX systems can see them: the rewrite by
// rename, and the file kinds that only they have.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace kwimp::profile {
namespace {

using kwimp::testing::TempDir;

TEST(Profile, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  Write("A", "k", "old", "kwimp.ini");
  // A second name for the old file still shows the old content after the rewrite: the new file
  // came in by rename, not by writing over the old one in place.
  ASSERT_EQ(link(dir.File("kwimp.ini").c_str(), dir.File("old.ini").c_str()), 0);
  Write("A", "k", "new", "kwimp.ini");
  EXPECT_EQ(Read("A", "k", "", "old.ini"), "old");
  EXPECT_EQ(Read("A", "k", "", "kwimp.ini"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A FIFO or a device under a profile name neither blocks a read nor takes a write.
TEST(Profile, FifosAndDevicesAreNoProfileFiles) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  ASSERT_EQ(mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.ini"));
  for (const char* name : {"fifo.ini", "zero.ini"}) {
    EXPECT_EQ(Read("A", "k", "d", dir.File(name)), "d") << name;
    EXPECT_FALSE(Write("A", "k", "w", dir.File(name))) << name;
    EXPECT_EQ(Read("A", "k", "d", dir.File(name)), "d") << name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo.ini")));
}

}  // namespace
}  // namespace kwimp::profile
