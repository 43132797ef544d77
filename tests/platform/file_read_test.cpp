// The bounded read of a regular file: what it reads, what it refuses at once, and why.
#include "platform/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_name.h"
#include "tests/support/temp_dir.h"

namespace kwimp::files {
namespace {

namespace fs = std::filesystem;
using kwimp::testing::TempDir;

TEST(FileRead, ReadsRegularFilesUpToTheCapAndRefusesTheRestWithAReason) {
  TempDir dir;
  TempDir::Write(dir.File("ten"), "0123456789");
  TempDir::Write(dir.File("Größe €.ini"), "[Ä]");  // a UTF-8 name reaches the system whole
  fs::create_directory(dir.path() / "folder");
  const struct {
    std::string path;
    std::size_t cap;
    std::optional<std::string> content;
    std::string error;
  } cases[] = {
      {dir.File("ten"), 10, "0123456789", ""},
      {dir.File("Größe €.ini"), 10, "[Ä]", ""},
      {dir.File("ten"), 9, std::nullopt, "is larger than 9 bytes"},
      {dir.File("ten"), 0, std::nullopt, "is larger than 0 bytes"},
      {dir.File("folder"), 10, std::nullopt, "is a directory"},
      {dir.File("missing"), 10, std::nullopt, "No such file or directory"},
  };
  for (const auto& c : cases) {
    const ReadResult r = ReadRegularFile(c.path, c.cap);
    EXPECT_EQ(r.content, c.content) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
  EXPECT_TRUE(fs::exists(dir.path() / PathOf("Größe €.ini")));
  TempDir::Write(dir.File("big"), "x");
  fs::resize_file(dir.File("big"), kMaxTextFileBytes + 1);
  EXPECT_EQ(ReadRegularFile(dir.File("big")).error, "is larger than 16 MB");
}

}  // namespace
}  // namespace kwimp::files
