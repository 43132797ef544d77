// The portable profile files' own promises, where POSIX systems can see them: the rewrite by
// rename or in place, permissions, and the file kinds that only they have.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/profile.h"
#include "tests/support/other_user.h"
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

struct Permissions {
  const char* name;
  bool folderWritable;
  std::optional<std::filesystem::perms> file;  // nullopt: no file yet
  bool written;                                 // Write reports the value in the file
  bool sameFile;                                // rewritten in place: the same inode
};

// The user writes the file; a read-only one is never written, a folder that takes no temporary
// file gets the file rewritten in place, and the file keeps its mode either way.
TEST(Profile, WritesWhatTheUsersPermissionsAllow) {
  using std::filesystem::perms;
  const Permissions cases[] = {
      {"read-only file", true, perms(0444), false, true},
      {"read-only file in a folder the user cannot write", false, perms(0444), false, true},
      {"writable file in a folder the user cannot write", false, perms(0640), true, true},
      {"writable file in a writable folder", true, perms(0604), true, false},
      {"new file in a folder the user cannot write", false, std::nullopt, false, true},
      {"new file in a writable folder", true, std::nullopt, true, false},
  };
  for (const Permissions& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::permissions(dir.path(), perms(0755));
    const auto folder = dir.path() / "BIN";
    const std::string ini = (folder / "CW20.INI").string();
    c.folderWritable ? kwimp::testing::MakeWritableFolder(folder) : kwimp::testing::MakeUnwritableFolder(folder);
    ino_t before = 0;
    if (c.file) {
      std::filesystem::permissions(folder, perms::owner_write, std::filesystem::perm_options::add);
      TempDir::Write(ini, "[User]\r\nName=Ann\r\n");
      if (!c.folderWritable) std::filesystem::permissions(folder, perms::owner_write, std::filesystem::perm_options::remove);
      std::filesystem::permissions(ini, *c.file);
      kwimp::testing::GiveToUser(ini);
      struct stat st {};
      ASSERT_EQ(stat(ini.c_str(), &st), 0);
      before = st.st_ino;
    }
    const int written = kwimp::testing::AsUser([&] { return Write("User Menus", "1", "&Kwimp!|KWIMP", ini) ? 1 : 0; });
    ASSERT_NE(written, -1) << "the child did not run";
    EXPECT_EQ(written == 1, c.written);
    EXPECT_EQ(Read("User Menus", "1", "<none>", ini), c.written ? "&Kwimp!|KWIMP" : "<none>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), c.file || c.written ? 1 : 0)
        << "no temporary file is left";
    if (!c.file) continue;
    EXPECT_EQ(Read("User", "Name", "", ini), "Ann");
    EXPECT_EQ(std::filesystem::status(ini).permissions(), *c.file);
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    if (c.written) {
      EXPECT_EQ(st.st_ino == before, c.sameFile);
    }
  }
}

// Root may write a user's file; the rewrite leaves it the user's, so the user still can.
TEST(Profile, ARewriteKeepsTheFilesOwner) {
  if (!kwimp::testing::RunningAsRoot()) GTEST_SKIP() << "only root writes other users' files";
  TempDir dir;
  const std::string ini = dir.File("CLARION4.INI");
  TempDir::Write(ini, "[User]\nName=Ann\n");
  kwimp::testing::GiveToUser(ini);
  ASSERT_TRUE(Write("User", "Name", "Bob", ini));
  struct stat st {};
  ASSERT_EQ(stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kwimp::testing::kUnprivilegedId);
  EXPECT_EQ(st.st_gid, kwimp::testing::kUnprivilegedId);
  EXPECT_EQ(Read("User", "Name", "", ini), "Bob");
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
