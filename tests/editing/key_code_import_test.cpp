// The first-run key-code import: what the lines of a source become, the settings key it
// rewrites, and when it leaves everything alone.
#include "editing/key_code_import.h"
#include "editing/key_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "playback/keys/store_key_table.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "tests/editing/key_code_import_fixture.h"
#include "tests/support/temp_dir.h"

namespace kwimp::editing {
namespace {

struct LineCase {
  const char* what;
  std::string source;
  std::size_t records;
  std::vector<std::pair<std::string, std::optional<int>>> lookups;  // name and the code it finds
};

TEST_F(KeyCodeImportTest, LinesBecomeKeys) {
  const std::string longLine = "Long" + std::string(76, ' ') + "EQUATE(0FH)";
  const std::vector<LineCase> cases = {
      {"the sample line", "F1Key EQUATE(070H) !F1\r\n", 1, {{"F1KEY", 112}, {"f1key", 112}}},
      {"a blank-led line has a blank name", "  Indented EQUATE(10H)\n", 1, {{"INDENTED", std::nullopt}}},
      {"no '(': every hex digit of the line", "BadKey 12\n", 1, {{"BADKEY", 0xBADE12}}},
      {"digits are hexadecimal", "Hundred EQUATE(100)\n", 1, {{"HUNDRED", 256}}},
      {"a line is read to column 80", longLine + "\n", 1, {{"LONG", 0}}},
      {"a name is cut to 20", "AbcdefghijklmnopqrstuvW EQUATE(0309H)\n", 1,
       {{"ABCDEFGHIJKLMNOPQRST", 0x309}, {"ABCDEFGHIJKLMNOPQRSTUVW", 0x309}}},
      {"a name twice: the first line's code", "Dup EQUATE(41H)\ndup EQUATE(42H)\nOther EQUATE(43H)\n", 2,
       {{"DUP", 0x41}, {"OTHER", 0x43}}},
      {"a code twice: both names find it", "EnterKey EQUATE(0DH)\nReturn EQUATE(0DH)\nCtrlM EQUATE(0DH)\n", 3,
       {{"ENTERKEY", 13}, {"RETURN", 13}, {"CTRLM", 13}}},
      {"blank lines are skipped", "\n   \nTabKey EQUATE(09H)\n\n", 1, {{"TABKEY", 9}}},
  };
  // Each source also holds a plain key line: a source without one is no key-code file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh KeyStroke file for each case.
    store.CloseFile(File::KeyStroke);
    std::filesystem::remove(store.PathOf(File::KeyStroke));
    ImportText("Plain EQUATE(7FH)\n" + c.source);
    EXPECT_EQ(Count(), c.records + 1);
    EXPECT_EQ(CodeOf("PLAIN"), 0x7F);
    for (const auto& [name, code] : c.lookups) EXPECT_EQ(CodeOf(name), code) << name;
  }
}

TEST_F(KeyCodeImportTest, RewritesTheSettingAndShowsProgressToTheLastName) {
  ImportText("F1Key EQUATE(70H)\nF2Key EQUATE(71H)\nF3Key EQUATE(72H)\nF4Key EQUATE(73H)\n");
  EXPECT_EQ(Pointed(), "C:\\cw20\\libsrc\\keycodes.clw");
  EXPECT_EQ(settings::Settings().keyCodeFileName, dir.File("keycodes.clw"));
  EXPECT_EQ(wait.log, (std::vector<std::string>{"show", "25 F1KEY", "50 F2KEY", "75 F3KEY", "100 F4KEY", "hide"}));
  EXPECT_EQ(store.KeyStroke().name, "F4KEY");  // the picker's first selection
}

TEST_F(KeyCodeImportTest, AFileWithKeysIsLeftAlone) {
  ImportText("F1Key EQUATE(70H)\n");
  wait.log.clear();
  kwimp::testing::TempDir::Write(dir.File("more.clw"), "F2Key EQUATE(71H)\n");
  PointAt(dir.File("more.clw"));
  Import();
  EXPECT_EQ(wait.log, std::vector<std::string>{});
  EXPECT_EQ(Pointed(), dir.File("more.clw"));
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(CodeOf("F2KEY"), std::nullopt);
}

// Nothing comes in, nothing is said, and the next start tries again.
TEST_F(KeyCodeImportTest, AnUnreadableSourceImportsNothing) {
  std::filesystem::create_directory(dir.path() / "folder.clw");
  kwimp::testing::TempDir::Write(dir.File("prose.clw"), "hello world\n");
  for (const std::string& name : {dir.File("missing.clw"), dir.File("folder.clw"), dir.File("prose.clw")}) {
    SCOPED_TRACE(name);
    wait.log.clear();
    PointAt(name);
    Import();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(wait.log, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(Pointed(), "C:\\cw20\\libsrc\\keycodes.clw");
  }
  EXPECT_TRUE(box.shown.empty());
  ImportText("F1Key EQUATE(70H)\n");
  EXPECT_EQ(CodeOf("F1KEY"), 112);
}

// The picker's list: name order, the row of the name picked last, and a buffer left as it was.
TEST_F(KeyCodeImportTest, ThePickerListKeepsTheBufferAndFindsTheLastPick) {
  ImportText("F2Key EQUATE(71H)\n  Hidden EQUATE(10H)\nF1Key EQUATE(70H)\n");
  ASSERT_TRUE(session.files.Take(File::KeyStroke));
  store.KeyStroke() = {"f2key", 0};
  const auto names = ReadKeyNames(session);
  ASSERT_TRUE(names);
  std::vector<std::string> listed;
  for (const auto& key : names->keys) listed.push_back(key.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"F1KEY", "F2KEY"}));
  EXPECT_EQ(names->picked, std::optional<std::size_t>(1));
  EXPECT_EQ(store.KeyStroke().name, "f2key");
  session.files.Give(File::KeyStroke);

  // A list that cannot be set up says so and is empty.
  const auto closed = ReadKeyNames(session);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->keys.empty());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "View Open Error");
}

}  // namespace
}  // namespace kwimp::editing
