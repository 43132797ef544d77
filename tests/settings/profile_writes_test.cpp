// A profile file that does not take a value is named to the user, with what it did not take,
// and not again and again for writes the user did not ask for.
#include "settings/profile_writes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "settings/process_settings.h"
#include "tests/support/temp_dir.h"

namespace kwimp::settings {
namespace {

using kwimp::testing::TempDir;

class ProfileWrites : public ::testing::Test {
 protected:
  ProfileWrites() {
    dir.UseAsProfileDirectory();
    SetProfileMessageBox(&box);
  }
  ~ProfileWrites() override { SetProfileMessageBox(nullptr); }

  // kwimp.ini holding `content`, read-only.
  std::string ReadOnlySettings(const std::string& content) {
    const std::string ini = dir.File("kwimp.ini");
    TempDir::Write(ini, content);
    std::filesystem::permissions(ini, std::filesystem::perms(0444));
    return ini;
  }

  TempDir dir;
  fake::ScriptedMessageBox box;
};

TEST_F(ProfileWrites, AFailedWriteNamesTheFileAndTheEntryOncePerFileUnlessTheUserAsked) {
  const std::string ini = ReadOnlySettings("[Sounds]\r\nMute=0\r\n");
  EXPECT_FALSE(WriteProfile("Main", "XPosit", "10", "kwimp.ini"));
  EXPECT_FALSE(WriteProfile("Main", "YPosit", "20", "kwimp.ini"));
  ASSERT_EQ(box.shown.size(), 1u) << "one message for the file";
  EXPECT_EQ(box.shown[0].text, "Kwimp could not save [Main] \"XPosit\" in " + ini +
                                   ".|The file is read-only, or its folder cannot be written; it keeps what it held "
                                   "before.");
  EXPECT_EQ(box.shown[0].caption, "Kwimp");
  EXPECT_EQ(box.shown[0].icon, msgbox::Icon::kExclamation);

  EXPECT_FALSE(WriteProfile("Sounds", "Mute", "1", "kwimp.ini", Telling::kEveryTime));
  EXPECT_FALSE(WriteProfile("Sounds", "Mute", "0", "kwimp.ini", Telling::kEveryTime));
  EXPECT_EQ(box.shown.size(), 3u) << "each write the user asked for";

  EXPECT_TRUE(WriteProfile("Main", "XPosit", "10", dir.File("other.ini")));
  EXPECT_EQ(box.shown.size(), 3u);
  EXPECT_EQ(TempDir::Read(ini), "[Sounds]\r\nMute=0\r\n");
}

TEST_F(ProfileWrites, TheNamesWriteBackTellsWhenKwimpIniKeepsTheOldOne) {
  const std::string ini = ReadOnlySettings("[Identification]\r\nMe=\r\n");
  TempDir::Write(dir.File("CLARION4.INI"), "[user]\r\nMe=Ann\r\n");
  ProcessSettings s;
  s.clarion4IniPath = dir.File("CLARION4.INI");
  LoadMe(s, "user", "Me");
  EXPECT_EQ(s.me, "Ann");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_NE(box.shown[0].text.find("[Identification] \"Me\" in " + ini), std::string::npos);
}

}  // namespace
}  // namespace kwimp::settings
