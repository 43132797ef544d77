// The portable zip: the laid-out Windows program in one folder, Kwimp, with the marker beside
// Kwimp.exe that keeps kwimp.ini and the data directory beside the program.
//   KWIMP_WINDOWS_DIST  the laid-out program (dist/windows); the zip is beside it
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_name.h"
#include "tests/packaging/file_tree.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {
namespace {

TEST(PortableZip, HoldsTheProgramFolderAsKwimpWithTheMarkerBesideTheProgram) {
  const char* dist = std::getenv("KWIMP_WINDOWS_DIST");
  ASSERT_NE(dist, nullptr) << "KWIMP_WINDOWS_DIST must name the laid-out Windows program";
  const auto zip = std::filesystem::path(dist).parent_path() / ("Kwimp-" KWIMP_VERSION "-portable.zip");
  ASSERT_TRUE(std::filesystem::is_regular_file(zip)) << zip << " is missing";
  TempDir dir;
  ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && '" KWIMP_CMAKE "' -E tar xf '" + zip.string() + "'").c_str()), 0);

  std::vector<std::string> top;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) top.push_back(entry.path().filename());
  EXPECT_EQ(top, std::vector<std::string>{"Kwimp"});
  auto unpacked = FilesUnder(dir.path() / "Kwimp");
  const std::string marker = unpacked["kwimp.portable"];
  unpacked.erase("kwimp.portable");
  EXPECT_EQ(Differences(unpacked, FilesUnder(dist)), std::vector<std::string>{});
  // One line that tells whoever finds the file what it does.
  EXPECT_TRUE(marker.ends_with("\r\n") && marker.find('\n') == marker.size() - 1) << marker;
  for (const char* word : {"portable", "kwimp.ini", "Data", "Kwimp.exe"})
    EXPECT_NE(marker.find(word), std::string::npos) << word << " is not named: " << marker;
}

}  // namespace
}  // namespace kwimp::testing
