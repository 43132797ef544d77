// The IDE menu hooks on real files where POSIX systems can show it: settings files the user
// cannot write, and an IDE under Wine, whose files are in the Wine prefix and named the Windows
// way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "options/ide_hooks.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "settings/profile_writes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

namespace kwimp::options {
namespace {

namespace fs = std::filesystem;
using kwimp::testing::TempDir;

const HookEntry kEntry{"C:\\KW\\KWIMP.EXE C:\\KW", false, ""};
constexpr char kBefore[] = "[User Menus]\r\n1=a|A\r\n";

struct PermissionCase {
  const char* what;
  bool folderWritable;
  std::optional<fs::perms> file;  // nullopt: no file
  bool hooked;                    // what the box shows
};

// The click is the user's, in a child that runs as the user; the box shows what the file holds
// afterwards, and a file that did not take the hook is named.
TEST(HookFiles, TheBoxShowsWhatTheFileHoldsAfterTheClick) {
  const PermissionCase cases[] = {
      {"a read-only file", true, fs::perms(0444), false},
      {"a read-only file in a folder the user cannot write", false, fs::perms(0444), false},
      {"a writable file in a folder the user cannot write", false, fs::perms(0644), true},
      {"no file, in a folder the user cannot write", false, std::nullopt, false},
  };
  for (const PermissionCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path bin = dir.path() / "BIN";
    const std::string ini = (bin / "CW20.INI").string();
    kwimp::testing::MakeWritableFolder(bin);
    if (c.file) {
      TempDir::Write(ini, kBefore);
      fs::permissions(ini, *c.file);
      kwimp::testing::GiveToUser(ini);
    }
    if (!c.folderWritable) kwimp::testing::MakeUnwritableFolder(bin);
    const int result = kwimp::testing::AsUser([&] {
      fake::ScriptedMessageBox box;
      settings::SetProfileMessageBox(&box);
      const HookState state = ToggleHook(ini, kEntry);
      const bool named = box.shown.size() == 1 && box.shown[0].text.find(ini) != std::string::npos;
      return (state.hooked ? 1 : 0) | (state.written ? 2 : 0) | (named ? 4 : 0);
    });
    ASSERT_NE(result, -1);
    EXPECT_EQ((result & 1) != 0, c.hooked) << "the box";
    EXPECT_EQ((result & 2) != 0, c.hooked) << "the file took the hook";
    EXPECT_EQ((result & 4) != 0, !c.hooked) << "a file that did not is named";
    EXPECT_EQ(HookPresent(ini), c.hooked);
    if (c.file && !c.hooked) {
      EXPECT_EQ(TempDir::Read(ini), kBefore);
    }
    EXPECT_EQ(fs::exists(ini), c.file.has_value());
  }
}

// An IDE under Wine: its settings file is named the Windows way in the system profile, and the
// entry names the Windows program laid out with the data, in the names the IDE uses for them.
class HooksUnderWine : public ::testing::Test {
 protected:
  HooksUnderWine() {
    fs::permissions(dir.path(), fs::perms(0755));
    fs::create_directories(prefix / "drive_c" / "Clarion4" / "Bin");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
    TempDir::Write(ideFile.string(), kBefore);
    setenv("WINEPREFIX", prefix.c_str(), 1);
  }
  ~HooksUnderWine() override { unsetenv("WINEPREFIX"); }

  // A data directory with the Windows program under `exeName`, none when empty.
  fs::path Data(const fs::path& at, const std::string& exeName) {
    fs::create_directories(at);
    if (!exeName.empty()) TempDir::Write((at / exeName).string(), "MZ");
    return at;
  }
  static std::string Windows(const std::string& drive, const fs::path& p) {
    std::string s = drive + p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  TempDir dir;
  const fs::path prefix = dir.path() / "wine";
  const fs::path ideFile = prefix / "drive_c" / "Clarion4" / "Bin" / "Clarion4.ini";
  const std::string running = dir.File("linux/kwimp");
};

TEST_F(HooksUnderWine, TheTickLandsInTheIdesOwnFileAndNamesTheWindowsProgram) {
  const fs::path inPrefix = Data(prefix / "drive_c" / "users" / "ann" / "Kwimp", "KWIMP.EXE");
  const fs::path outside = Data(dir.path() / "My Data", "Kwimp.exe");
  struct Case {
    const char* what;
    fs::path data;
    std::string commandLine;
  } cases[] = {
      {"data in the prefix", inPrefix, "C:\\users\\ann\\Kwimp\\KWIMP.EXE C:\\users\\ann\\Kwimp"},
      {"data elsewhere, on Wine's drive for the root", outside,
       "\"" + Windows("Z:", outside / "Kwimp.exe") + "\" \"" + Windows("Z:", outside) + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HookEntry entry = MakeHookEntry(running, c.data.string());
    EXPECT_EQ(entry.commandLine, c.commandLine);
    EXPECT_FALSE(entry.programMissing);
    ASSERT_TRUE(ToggleHook("C:\\CLARION4\\BIN\\CLARION4.INI", entry).hooked);
    EXPECT_EQ(profile::Read(kApplicationsSection, kApplicationKey, "", ideFile.string()), c.commandLine);
    EXPECT_EQ(profile::Read(kMenusSection, "2", "", ideFile.string()), kMenuValue);
    EXPECT_EQ(std::distance(fs::directory_iterator(ideFile.parent_path()), {}), 1) << "no second file beside it";
    EXPECT_FALSE(ToggleHook("C:\\CLARION4\\BIN\\CLARION4.INI", entry).hooked);
  }
}

TEST_F(HooksUnderWine, WithoutAWindowsProgramOrWithANameTheIdeCannotReadNothingIsWritten) {
  const HookEntry none = MakeHookEntry(running, Data(dir.path() / "data", "").string());
  EXPECT_TRUE(none.programMissing);
  EXPECT_NE(none.refusal.find("needs the Windows program"), std::string::npos);
  const HookEntry foreign = MakeHookEntry(running, Data(dir.path() / "D\xC3\xA4ten", "KWIMP.EXE").string());
  EXPECT_FALSE(foreign.programMissing);
  EXPECT_NE(foreign.refusal.find("D\xC3\xA4ten"), std::string::npos);
  for (const HookEntry& entry : {none, foreign}) {
    EXPECT_EQ(entry.commandLine, "");
    EXPECT_FALSE(ToggleHook("C:\\CLARION4\\BIN\\CLARION4.INI", entry).hooked);
    EXPECT_EQ(TempDir::Read(ideFile.string()), kBefore);
  }
}

// The uninstaller's switch: every entry of Kwimp's goes, files without one are left alone, and a
// file that does not take the change makes the whole fail.
TEST(RemoveHooks, TakesKwimpsEntriesOutOfEachFileThatHoldsThem) {
  TempDir dir;
  const std::string hooked = dir.File("CW20.INI"), readOnly = dir.File("CLARION4.INI"), none = dir.File("X.INI");
  TempDir::Write(hooked, "[User Applications]\nKWIMP=C:\\KW\\KWIMP.EXE C:\\KW\n[User Menus]\n1=&Kwimp!|KWIMP\n2=a|A\n"
                         "3=&Kwimp!|KWIMP\n");
  EXPECT_TRUE(RemoveHooks({hooked, dir.File("missing.ini")}));
  EXPECT_EQ(TempDir::Read(hooked), "[User Applications]\nKWIMP=\n[User Menus]\n1=\n2=a|A\n3=\n");
  EXPECT_FALSE(fs::exists(dir.File("missing.ini")));

  TempDir::Write(none, kBefore);
  TempDir::Write(readOnly, "[User Applications]\nKWIMP=x\n");
  fs::permissions(readOnly, fs::perms(0444));
  EXPECT_FALSE(RemoveHooks({readOnly, none}));
  EXPECT_EQ(TempDir::Read(none), kBefore);
  EXPECT_TRUE(HookPresent(readOnly));
}

}  // namespace
}  // namespace kwimp::options
