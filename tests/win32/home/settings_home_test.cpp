// kwimp.ini on a user's account: in the user's own settings folder, never the Windows directory
// (which a normal account cannot write), with the settings an earlier version kept there carried
// over once. The IDE's own files stay where the IDE keeps them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/environment.h"
#include "platform/file_name.h"
#include "platform/profile.h"
#include "platform/sound_file.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {
namespace {

namespace fs = std::filesystem;

fs::path WindowsDirectory() {
  wchar_t dir[MAX_PATH + 1] = {};
  GetWindowsDirectoryW(dir, MAX_PATH + 1);
  return fs::path(dir);
}

// A user whose settings folder (%APPDATA%) is a fresh folder with a non-ASCII name, and no
// profile directory named for the tests.
class UserAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    savedAppData_ = environment::Get("APPDATA");
    appData_ = dir_.path() / files::PathOf("Jörg") / "AppData";
    fs::create_directories(appData_);
    environment::Set("APPDATA", files::Utf8Name(appData_));
    environment::Unset("KWIMP_PROFILE_DIR");
  }
  void TearDown() override {
    if (savedAppData_) environment::Set("APPDATA", *savedAppData_);
    std::error_code ec;
    if (formerWritten_) fs::remove(WindowsDirectory() / "kwimp.ini", ec);
  }
  fs::path OwnSettings() const { return appData_ / "Kwimp" / "kwimp.ini"; }
  void WriteFormer(const std::string& text) {
    formerWritten_ = true;
    TempDir::Write(files::Utf8Name(WindowsDirectory() / "kwimp.ini"), text);
  }

  TempDir dir_;
  fs::path appData_;
  std::optional<std::string> savedAppData_;
  bool formerWritten_ = false;
};

TEST_F(UserAccount, KwimpIniIsInTheUsersOwnSettingsFolderAndTheIdeFilesStayPut) {
  EXPECT_EQ(files::PathOf(profile::ResolvePath(profile::kSettingsFile)), OwnSettings());
  ASSERT_TRUE(profile::Write("Identification", "Me", "Ann Lee", profile::kSettingsFile));
  EXPECT_NE(TempDir::Read(files::Utf8Name(OwnSettings())).find("Me=Ann Lee"), std::string::npos)
      << "no kwimp.ini in " << files::Utf8Name(OwnSettings());
  EXPECT_EQ(profile::Read("Identification", "Me", "", "KWIMP.INI"), "Ann Lee");
  // An IDE settings file named without a directory is where the profile API keeps it.
  EXPECT_EQ(files::PathOf(profile::ResolvePath("CW20.INI")).parent_path(), WindowsDirectory());
}

TEST_F(UserAccount, TheSettingsOfTheWindowsDirectoryAreCarriedOverOnce) {
  WriteFormer("[Identification]\r\nMe=Ann Lee\r\n[Modifiers]\r\nPrefix=x\r\n");
  EXPECT_EQ(profile::Read("Identification", "Me", "", profile::kSettingsFile), "Ann Lee");
  EXPECT_EQ(profile::Read("Modifiers", "Prefix", "", profile::kSettingsFile), "x");
  ASSERT_TRUE(fs::exists(OwnSettings()));

  // From now on the user's own file is the settings: the former one is neither read nor changed.
  WriteFormer("[Identification]\r\nMe=Someone Else\r\n");
  ASSERT_TRUE(profile::Write("Identification", "Me", "Bo", profile::kSettingsFile));
  EXPECT_EQ(profile::Read("Identification", "Me", "", profile::kSettingsFile), "Bo");
  EXPECT_EQ(TempDir::Read(files::Utf8Name(WindowsDirectory() / "kwimp.ini")), "[Identification]\r\nMe=Someone Else\r\n");
}

// A copy that carries kwimp.portable beside itself keeps its settings there too, and takes
// nothing from the machine it runs on.
TEST_F(UserAccount, APortableCopyKeepsItsSettingsBesideItself) {
  const fs::path marker = sound::ProgramDirectory() / "kwimp.portable";
  TempDir::Write(files::Utf8Name(marker), "");
  WriteFormer("[Identification]\r\nMe=Ann Lee\r\n");
  EXPECT_EQ(files::PathOf(profile::ResolvePath(profile::kSettingsFile)), sound::ProgramDirectory() / "kwimp.ini");
  EXPECT_EQ(profile::Read("Identification", "Me", "", profile::kSettingsFile), "");
  std::error_code ec;
  fs::remove(marker, ec);
  EXPECT_EQ(files::PathOf(profile::ResolvePath(profile::kSettingsFile)), OwnSettings());
}

}  // namespace
}  // namespace kwimp::testing
