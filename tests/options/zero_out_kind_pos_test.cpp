#include "options/zero_out_kind_pos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "settings/profile_writes.h"
#include "store/errors.h"
#include "tests/support/pass_ticker.h"
#include "tests/support/temp_dir.h"

namespace kwimp::options {
namespace {

using store::File;

class ZeroOutKindPosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.UseAsProfileDirectory();
    ASSERT_EQ(store.CreateLibraryFile(File::Kind), store::kNoError);
    for (const char* key : {"XPosit", "YPosit", "Width", "Height"}) {
      profile::Write("Main", key, "120", profile::kSettingsFile);
      profile::Write("UpdateMacro", key, "40", profile::kSettingsFile);
    }
    profile::Write("Main", "Maximize", "Yes", profile::kSettingsFile);
  }
  // `count` kinds with a stored position, every third one disabled.
  void AddKinds(int count) {
    ASSERT_EQ(store.OpenFile(File::Kind), store::kNoError);
    for (int id = 1; id <= count; ++id) {
      store::KindRecord& k = store.Kind();
      k = {id, "E" + std::to_string(id), "Kind " + std::to_string(id), 10 * id, 20, 300, 400,
           static_cast<std::uint8_t>(id % 3 == 0)};
      ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
    }
    ASSERT_EQ(store.CloseFile(File::Kind), store::kNoError);
  }
  // The kinds whose stored position is not all zeros.
  std::vector<int> KindsWithPositions() {
    std::vector<int> out;
    EXPECT_EQ(store.OpenFile(File::Kind), store::kNoError);
    store.SetToFile(File::Kind);
    while (store.ReadNext(File::Kind) == store::kNoError) {
      const store::KindRecord& k = store.Kind();
      EXPECT_EQ(k.desc, "Kind " + std::to_string(k.id)) << "only the position changes";
      EXPECT_EQ(k.disabled, k.id % 3 == 0) << "only the position changes";
      if (k.xPos || k.yPos || k.width || k.height) out.push_back(k.id);
    }
    store.CloseFile(File::Kind);
    return out;
  }
  static std::string Main(const char* key) { return profile::Read("Main", key, "(missing)", profile::kSettingsFile); }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  std::vector<int> ended;
  store::Session session{store, box, [this](int status) { ended.push_back(status); }};
  kwimp::testing::PassTicker ticker;
};

TEST_F(ZeroOutKindPosTest, AnEmptyKindFileStillEmptiesThePalettesKeysAndLeavesMaximize) {
  ZeroOutKindPos(session, ticker.Runner());
  for (const char* key : {"XPosit", "YPosit", "Width", "Height"}) {
    EXPECT_EQ(Main(key), "") << key << " is written empty";
    EXPECT_EQ(profile::Read("UpdateMacro", key, "", profile::kSettingsFile), "40") << "other windows keep theirs";
  }
  EXPECT_EQ(Main("Maximize"), "Yes");
  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"Resetting Window Positions"}));
  EXPECT_EQ(ticker.ticks, 0) << "the window closes as it opens";
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(session.files.UseCount(File::Kind), 0);
  EXPECT_FALSE(store.IsOpen(File::Kind));
}

TEST_F(ZeroOutKindPosTest, AReadOnlySettingsFileIsNamedOnceAndTheKindsAreResetAllTheSame) {
  AddKinds(3);
  std::filesystem::permissions(dir.File("kwimp.ini"), std::filesystem::perms(0444));
  fake::ScriptedMessageBox told;
  settings::SetProfileMessageBox(&told);
  ZeroOutKindPos(session, ticker.Runner());
  settings::SetProfileMessageBox(nullptr);
  ASSERT_EQ(told.shown.size(), 1u);
  EXPECT_NE(told.shown[0].text.find("the stored position of the palette in " + dir.File("kwimp.ini")),
            std::string::npos) << told.shown[0].text;
  EXPECT_EQ(Main("XPosit"), "120");
  EXPECT_TRUE(KindsWithPositions().empty());
}

TEST_F(ZeroOutKindPosTest, EveryKindDisabledOrNotLosesItsPositionSixteenATick) {
  AddKinds(20);
  ZeroOutKindPos(session, ticker.Runner());
  EXPECT_EQ(KindsWithPositions(), std::vector<int>{});
  EXPECT_EQ(ticker.ticks, 2) << "64-byte records: 16 in a tick";
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(ZeroOutKindPosTest, ACancelKeepsWhatWasResetAndLeavesTheRest) {
  AddKinds(20);
  ticker.cancelBeforeTick = 1;
  ZeroOutKindPos(session, ticker.Runner());
  EXPECT_EQ(KindsWithPositions(), (std::vector<int>{17, 18, 19, 20}));
  EXPECT_EQ(Main("XPosit"), "");
  EXPECT_FALSE(store.IsOpen(File::Kind));
}

}  // namespace
}  // namespace kwimp::options
