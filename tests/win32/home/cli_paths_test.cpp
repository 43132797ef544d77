// kwimp-cli.exe with folders and files whose names are not ASCII: each is the folder named, not
// its UTF-8 bytes read in the ANSI code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/file_name.h"
#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {
namespace {

namespace fs = std::filesystem;

// Lists only the direct entries of `dir`, not what lies inside its folders. The set makes the
// result independent of the order in which directory_iterator yields them.
std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(files::Utf8Name(entry.path().filename()));
  return names;
}

TEST(CliPaths, EveryVerbTakesNonAsciiFoldersAndFilesAsNamed) {
  TempDir dir;
  const std::string source = dir.File("Bibliothèque"), data = dir.File("Tö6"), out = dir.File("Ausgabe Ö");
  // std::filesystem gets its paths through PathOf, while the program gets the same UTF-8 strings
  // as arguments.
  fs::copy(KWIMP_SOURCE_DIR "/tests/wine/library", files::PathOf(source), fs::copy_options::recursive);
  fs::copy_file(KWIMP_SOURCE_DIR "/resources/keycodes.clw", files::PathOf(dir.File("Schlüssel.clw")));

  // The order matters: this build fills `data`, which the import, export, play and scan below then
  // work on.
  CliRun run = RunCli(dir, {"library", "build", source, data});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(fs::exists(files::PathOf(data) / "macro2.TPS"));
  run = RunCli(dir, {"keys", "import", dir.File("Schlüssel.clw"), data});
  EXPECT_EQ(run.exit, 0) << run.err;
  run = RunCli(dir, {"library", "export", data, out});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(fs::exists(files::PathOf(out) / "kinds.kwl"));
  run = RunCli(dir, {"library", "check", "--keycodes", dir.File("Schlüssel.clw"), source});
  EXPECT_EQ(run.exit, 0) << run.err;
  run = RunCli(dir, {"play", "--data", data, "{EnterKey}"});
  EXPECT_EQ(run.exit, 0) << run.err;
  run = RunCli(dir, {"scan", "--data", data, "--window", "Clarion for Windows (E2E.APP)", "--child", "ClaWin0400000_3",
                     "C:\\SRC\\MAIN.CLW"});
  EXPECT_EQ(run.exit, 0) << run.err;
  // Exit status 0 alone would not show that scan reported anything.
  EXPECT_NE(run.out.find("\"kind\""), std::string::npos) << run.out;

  // Comparing the whole listing also catches a misnamed extra: "Tö6" with its UTF-8 bytes C3 B6
  // read in code page 1252 would appear as "TÃ¶6".
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"Ausgabe Ö", "Bibliothèque", "Schlüssel.clw", "Tö6", "stderr",
                                                        "stdout"}));
}

}  // namespace
}  // namespace kwimp::testing
