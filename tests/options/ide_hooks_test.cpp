// The IDE menu hooks on settings files as an IDE leaves them, and as a user edits them.
#include "options/ide_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/file_name.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace kwimp::options {
namespace {

constexpr char kMissing[] = "<missing>";
const HookEntry kEntry{"C:\\KW\\KWIMP.EXE C:\\KW", false, ""};

std::string Menu(const std::string& file, int n) {
  return profile::Read(kMenusSection, std::to_string(n), kMissing, file);
}

std::string Menus(int first, int last, const std::string& value) {
  std::string text;
  for (int n = first; n <= last; ++n) text += std::to_string(n) + "=" + value + "\n";
  return text;
}

struct HookCase {
  const char* name;
  std::string ini;  // the file before
  int toggles;      // clicks on the box
  bool hooked;      // what the file says after the last click
  std::map<int, std::string> menus;  // "User Menus" keys after, kMissing for none
};

class Hooks : public ::testing::TestWithParam<HookCase> {
 protected:
  kwimp::testing::TempDir dir;
};

TEST_P(Hooks, ClicksActOnTheFile) {
  const HookCase& c = GetParam();
  const std::string ini = dir.File("CW20.INI");
  kwimp::testing::TempDir::Write(ini, c.ini);
  bool hooked = HookPresent(ini);
  for (int i = 0; i < c.toggles; ++i) hooked = ToggleHook(ini, kEntry).hooked;
  EXPECT_EQ(hooked, c.hooked);
  EXPECT_EQ(HookPresent(ini), c.hooked);
  EXPECT_EQ(profile::Read(kApplicationsSection, kApplicationKey, kMissing, ini),
            c.hooked ? kEntry.commandLine : "");
  for (const auto& [key, value] : c.menus) EXPECT_EQ(Menu(ini, key), value) << "User Menus " << key;
}

const std::string kHooked = "[User Applications]\nKWIMP=/old\\KWIMP.EXE /old\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Hooks,
    ::testing::Values(
        HookCase{"FirstFreeKey", "[User Menus]\n1=a|A\n2=b|B\n3=c|C\n", 1, true,
                 {{3, "c|C"}, {4, kMenuValue}, {5, kMissing}}},
        HookCase{"ReAddingReusesTheEmptiedKey", "[User Menus]\n1=a|A\n2=b|B\n3=c|C\n", 3, true,
                 {{4, kMenuValue}, {5, kMissing}}},
        HookCase{"RemovingEmptiesTheKeyAndKeepsIt", "[User Menus]\n1=a|A\n", 2, false, {{1, "a|A"}, {2, ""}}},
        HookCase{"OnlyTheFirstCopyGoes", kHooked + "[User Menus]\n1=&Kwimp!|KWIMP\n2=x|X\n3=&Kwimp!|KWIMP\n", 1, false,
                 {{1, ""}, {2, "x|X"}, {3, kMenuValue}}},
        HookCase{"AnotherLetterCaseStays", kHooked + "[User Menus]\n1=&kwimp!|kwimp\n", 1, false,
                 {{1, "&kwimp!|kwimp"}, {2, kMissing}}},
        HookCase{"AllKeysInUseGiveKey1000", "[User Menus]\n" + Menus(1, 999, "m|M"), 1, true,
                 {{999, "m|M"}, {1000, kMenuValue}}},
        // Emptied by hand: the box still showed the hook, the click adds it.
        HookCase{"EmptiedByHandIsAddedAgain", "[User Applications]\nKWIMP=\n[User Menus]\n1=&Kwimp!|KWIMP\n", 1, true,
                 {{1, kMenuValue}, {2, kMenuValue}}},
        // Written by hand: the box did not show it, the click removes it.
        HookCase{"WrittenByHandIsRemoved", kHooked, 1, false, {{1, kMissing}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HookCommandLine, QuotesTheProgramAndTheDirectoryWhenTheyHoldABlank) {
  EXPECT_EQ(HookCommandLine("C:\\KW\\KWIMP.EXE", "C:\\KW  "), "C:\\KW\\KWIMP.EXE C:\\KW");
  EXPECT_EQ(HookCommandLine("C:\\Program Files\\Kwimp\\Kwimp.exe", "C:\\my macros"),
            "\"C:\\Program Files\\Kwimp\\Kwimp.exe\" \"C:\\my macros\"");
}

TEST(HookCommandLine, AQuotedLineReadsBackAsWritten) {
  kwimp::testing::TempDir dir;
  const std::string ini = dir.File("CLARION4.INI");
  const HookEntry quoted{HookCommandLine("C:\\my macros\\KWIMP.EXE", "C:\\my macros"), false, ""};
  ASSERT_TRUE(ToggleHook(ini, quoted).hooked);
  EXPECT_EQ(profile::Read(kApplicationsSection, kApplicationKey, "", ini),
            "\"C:\\my macros\\KWIMP.EXE\" \"C:\\my macros\"");
}

#ifdef _WIN32
// On Windows the entry starts the running program itself on the data directory, each in a name
// the IDE reads in the ANSI code page: a name it cannot hold is written in its short form.
TEST(HookEntryOnWindows, NamesTheRunningProgramInTheAnsiCodePage) {
  kwimp::testing::TempDir dir;
  const std::string program = dir.File("Kwimp.exe");
  kwimp::testing::TempDir::Write(program, "MZ");
  const std::filesystem::path data = dir.path() / std::filesystem::path(L"Meine D\u00e4ten") / L"Kwimp \u6f22\u5b57";
  std::filesystem::create_directories(data);
  EXPECT_EQ(MakeHookEntry(program, dir.File("Meine D\xC3\xA4ten")).commandLine,
            program + " \"" + dir.File("Meine D\xC3\xA4ten") + "\"");
  const HookEntry foreign = MakeHookEntry(program, files::Utf8Name(data));
  ASSERT_FALSE(foreign.commandLine.empty()) << foreign.refusal;
  EXPECT_EQ(foreign.commandLine.find("\xE6\xBC\xA2"), std::string::npos) << foreign.commandLine;
  EXPECT_NE(foreign.commandLine.find('~'), std::string::npos) << "the short form: " << foreign.commandLine;
  const HookEntry gone = MakeHookEntry(program, dir.File("none \xE6\xBC\xA2\xE5\xAD\x97"));
  EXPECT_EQ(gone.commandLine, "");
  EXPECT_FALSE(gone.refusal.empty());
}
#endif

TEST(HookFiles, AHookInOneFileLeavesTheOtherAlone) {
  kwimp::testing::TempDir dir;
  const std::string c4 = dir.File("CLARION4.INI"), cw20 = dir.File("CW20.INI");
  kwimp::testing::TempDir::Write(cw20, "[User Menus]\n1=a|A\n");
  ASSERT_TRUE(ToggleHook(c4, kEntry).hooked);
  EXPECT_EQ(Menu(c4, 1), kMenuValue);
  EXPECT_FALSE(HookPresent(cw20));
  EXPECT_EQ(kwimp::testing::TempDir::Read(cw20), "[User Menus]\n1=a|A\n");
}

TEST(IdeLock, LocksWhileAnIdeAnswersAndUnlocksWhenNoneDoes) {
  EXPECT_EQ(CheckIdeRunning(true, false), LockChange::kLock);
  EXPECT_EQ(CheckIdeRunning(true, true), LockChange::kNone);
  EXPECT_EQ(CheckIdeRunning(false, true), LockChange::kUnlock);
  EXPECT_EQ(CheckIdeRunning(false, false), LockChange::kNone);
}

}  // namespace
}  // namespace kwimp::options
