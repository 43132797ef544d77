#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/file_name.h"
#include "tests/support/temp_dir.h"

namespace kwimp::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct LayoutCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> before;  // files already in the data directory
  std::set<std::string> after;                               // its files afterwards, "name=content"
};

class SuppliedLibraryLayout : public ::testing::TestWithParam<LayoutCase> {};

// A data directory that is missing or holds no library gets the supplied files; one with a
// library keeps exactly what it has.
TEST_P(SuppliedLibraryLayout, FillsOnlyADirectoryWithoutALibrary) {
  TempDir dir;
  const fs::path supplied = dir.path() / "library", data = dir.path() / files::PathOf("Jörg") / "Kwimp";
  fs::create_directories(supplied);
  for (const char* f : {"kind.tps", "macro2.TPS", "MACROKIND.TPS", "KEYSTROKE.TPS"})
    TempDir::Write(files::Utf8Name(supplied / f), std::string("supplied ") + f);
  if (!GetParam().before.empty()) fs::create_directories(data);
  for (const auto& [f, content] : GetParam().before) TempDir::Write(files::Utf8Name(data / f), content);

  EXPECT_EQ(LayOutSuppliedLibrary(data, supplied), "");
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(data))
    after.insert(files::Utf8Name(entry.path().filename()) + "=" + TempDir::Read(files::Utf8Name(entry.path())));
  EXPECT_EQ(after, GetParam().after);
}

const std::set<std::string> kSupplied{"kind.tps=supplied kind.tps", "macro2.TPS=supplied macro2.TPS",
                                      "MACROKIND.TPS=supplied MACROKIND.TPS", "KEYSTROKE.TPS=supplied KEYSTROKE.TPS"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SuppliedLibraryLayout,
    ::testing::Values(
        LayoutCase{"Missing", {}, kSupplied},
        LayoutCase{"OnlyOwnKeys",
                   {{"KEYSTROKE.TPS", "own keys"}},
                   {"kind.tps=supplied kind.tps", "macro2.TPS=supplied macro2.TPS",
                    "MACROKIND.TPS=supplied MACROKIND.TPS", "KEYSTROKE.TPS=own keys"}},
        LayoutCase{"OneLibraryFileInOtherCase", {{"MACRO2.tps", "own"}}, {"MACRO2.tps=own"}},
        LayoutCase{"AVersion1File", {{"macro.TPS", "old"}}, [] {
                     auto s = kSupplied;
                     s.insert("macro.TPS=old");
                     return s;
                   }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuppliedLibraryLayout, ADirectoryThatCannotBeMadeIsNamedAndWithoutALibraryNothingIsMade) {
  TempDir dir;
  TempDir::Write(dir.File("taken"), "a file");
  const std::string why = LayOutSuppliedLibrary(dir.path() / "taken" / "Kwimp", dir.path());
  EXPECT_NE(why.find(files::Utf8Name(dir.path() / "taken" / "Kwimp")), std::string::npos) << why;
  // With no supplied library beside the program (a build tree), nothing is made.
  EXPECT_EQ(LayOutSuppliedLibrary(dir.path() / "new", dir.path() / "no library"), "");
  EXPECT_FALSE(fs::exists(dir.path() / "new"));
}

}  // namespace
}  // namespace kwimp::app
