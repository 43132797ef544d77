// Windows file names opened under a Wine prefix.
#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace kwimp::windows_path {
namespace {

namespace fs = std::filesystem;

TEST(WindowsPath, NamesMapIntoThePrefix) {
  kwimp::testing::TempDir dir;
  const fs::path prefix = dir.path() / "wine";
  fs::create_directories(prefix / "drive_c" / "CW20" / "LibSrc");
  fs::create_directories(prefix / "dosdevices" / "d:");
  kwimp::testing::TempDir::Write((prefix / "drive_c" / "CW20" / "LibSrc" / "KeyCodes.clw").string(), "");
  const std::string p = prefix.string();
  struct Case {
    std::string name, local;
  } cases[] = {
      // The spelling on disk is found whatever case the name uses.
      {"C:\\cw20\\libsrc\\keycodes.clw", p + "/drive_c/CW20/LibSrc/KeyCodes.clw"},
      {"c:\\CW20\\LIBSRC\\KEYCODES.CLW", p + "/drive_c/CW20/LibSrc/KeyCodes.clw"},
      // No drive: the current drive, C: under Wine.
      {"\\cw20\\libsrc\\keycodes.clw", p + "/drive_c/CW20/LibSrc/KeyCodes.clw"},
      // A name that does not exist keeps its spelling where nothing matches.
      {"C:\\cw20\\bin\\cw20.ini", p + "/drive_c/CW20/bin/cw20.ini"},
      {"D:\\src\\keycodes.clw", p + "/dosdevices/d:/src/keycodes.clw"},
      {"e:\\keycodes.clw", p + "/dosdevices/e:/keycodes.clw"},
      {"C:keycodes.clw", p + "/drive_c/keycodes.clw"},
      {"C:\\cw20\\\\libsrc\\", p + "/drive_c/CW20/LibSrc"},
      // Names of this system stay as they are.
      {"/home/me/keycodes.clw", "/home/me/keycodes.clw"},
      {"keycodes.clw", "keycodes.clw"},
      {"", ""},
      // A relative Windows name stays relative.
      {"libsrc\\keycodes.clw", "libsrc/keycodes.clw"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalName(c.name, prefix), c.local) << c.name;
}

// The other way: local files named as a program under Wine names them, on the drive that holds
// them most closely.
TEST(WindowsPath, LocalFilesGetTheNamesWineGivesThem) {
  kwimp::testing::TempDir dir;
  const fs::path prefix = dir.path() / "wine";
  fs::create_directories(prefix / "drive_c" / "users");
  fs::create_directories(dir.path() / "src" / "deep");
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink(dir.path() / "src", prefix / "dosdevices" / "d:");
  fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  const auto z = [](fs::path p) {
    std::string s = "Z:" + p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  };
  struct Case {
    fs::path local;
    std::string name;
  } cases[] = {
      {prefix / "drive_c" / "users" / "KWIMP.EXE", "C:\\users\\KWIMP.EXE"},
      {prefix / "drive_c", "C:\\"},
      {dir.path() / "src" / "deep" / "x.ini", "D:\\deep\\x.ini"},
      {dir.path() / "other", z(dir.path() / "other")},
      {prefix / "drive_c" / "users" / ".." / "x", "C:\\x"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsName(c.local, prefix), c.name) << c.local;
  EXPECT_EQ(WindowsName("/usr/lib", dir.path() / "no-prefix"), "Z:\\usr\\lib");
}

TEST(WindowsPath, ThePrefixIsWineprefixElseDotWine) {
  const char* saved = std::getenv("WINEPREFIX");
  const std::string before = saved ? saved : "";
  setenv("WINEPREFIX", "/opt/ide", 1);
  EXPECT_EQ(WinePrefix(), fs::path("/opt/ide"));
  EXPECT_EQ(LocalName("\\cw20\\x.clw"), "/opt/ide/drive_c/cw20/x.clw");
  setenv("WINEPREFIX", "", 1);
  EXPECT_EQ(WinePrefix(), fs::path(std::getenv("HOME")) / ".wine");
  unsetenv("WINEPREFIX");
  EXPECT_EQ(WinePrefix(), fs::path(std::getenv("HOME")) / ".wine");
  if (saved) setenv("WINEPREFIX", before.c_str(), 1);
}

}  // namespace
}  // namespace kwimp::windows_path
