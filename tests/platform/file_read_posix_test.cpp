// The bounded read of what only POSIX systems have under a file name: links, FIFOs, devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/file_read.h"
#include "tests/support/temp_dir.h"

namespace kwimp::files {
namespace {

namespace fs = std::filesystem;
using kwimp::testing::TempDir;

TEST(FileRead, FollowsLinksAndRefusesFifosAndDevicesAtOnce) {
  TempDir dir;
  TempDir::Write(dir.File("ten"), "0123456789");
  fs::create_symlink(dir.File("ten"), dir.path() / "link");
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero");
  const struct {
    std::string path;
    std::optional<std::string> content;
    std::string error;
  } cases[] = {
      {dir.File("link"), "0123456789", ""},
      {dir.File("fifo"), std::nullopt, "is not a regular file (a FIFO)"},
      {dir.File("zero"), std::nullopt, "is not a regular file (a device)"},
  };
  for (const auto& c : cases) {
    const ReadResult r = ReadRegularFile(c.path, 10);
    EXPECT_EQ(r.content, c.content) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
}

}  // namespace
}  // namespace kwimp::files
