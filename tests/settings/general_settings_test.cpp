// The developer name and the modifiers as the Options window loads and saves them.
#include "settings/general_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "settings/profile_writes.h"
#include "tests/support/temp_dir.h"

namespace kwimp::settings {
namespace {

class GeneralSettings : public ::testing::Test {
 protected:
  GeneralSettings() {
    dir.UseAsProfileDirectory();
    s.clarion4IniPath = dir.File("CLARION4.INI");
    s.cw20IniPath = dir.File("CW20.INI");
  }
  std::string Ini(const char* section, const char* key) {
    return profile::Read(section, key, "<missing>", profile::kSettingsFile);
  }

  kwimp::testing::TempDir dir;
  ProcessSettings s;
};

TEST_F(GeneralSettings, TheSuffixDefaultIsUsedButNotWritten) {
  LoadPrefixAndSuffix(s);
  EXPECT_EQ(s.suffix, kSuffixDefault);
  EXPECT_EQ(s.prefix, "");
  EXPECT_EQ(Ini("Modifiers", "Suffix"), "<missing>");
  profile::Write("Modifiers", "Suffix", "", profile::kSettingsFile);  // stored empty: no default
  LoadPrefixAndSuffix(s);
  EXPECT_EQ(s.suffix, "");
}

// Each field the user accepts is saved at once; a kwimp.ini that does not take it says so each time,
// and the value is used for the rest of the run all the same.
TEST_F(GeneralSettings, AFieldThatIsNotSavedIsNamedEachTime) {
  kwimp::testing::TempDir::Write(dir.File("kwimp.ini"), "[Modifiers]\r\nPrefix=old\r\n");
  std::filesystem::permissions(dir.File("kwimp.ini"), std::filesystem::perms(0444));
  fake::ScriptedMessageBox box;
  SetProfileMessageBox(&box);
  SaveMe(s, "Ann");
  SavePrefix(s, "{HOMEKEY}");
  SavePrefix(s, "{ENDKEY}");
  SaveSuffix(s, "{WAIT:9}");
  SetProfileMessageBox(nullptr);
  std::vector<std::string> named;
  for (const auto& shown : box.shown) named.push_back(shown.text.substr(0, shown.text.find(" in ")));
  EXPECT_EQ(named, (std::vector<std::string>{"Kwimp could not save [Identification] \"Me\"",
                                             "Kwimp could not save [Modifiers] \"Prefix\"",
                                             "Kwimp could not save [Modifiers] \"Prefix\"",
                                             "Kwimp could not save [Modifiers] \"Suffix\""}));
  EXPECT_EQ(s.prefix, "{ENDKEY}");
  EXPECT_EQ(Ini("Modifiers", "Prefix"), "old");
}

struct MeCase {
  const char* name;
  const char* kwimpMe;  // nullptr: no key
  const char* c4;       // files' contents
  const char* cw20;
  const char* expected;
};

class MeFallback : public GeneralSettings, public ::testing::WithParamInterface<MeCase> {};

TEST_P(MeFallback, IsFoundAndWrittenBack) {
  const MeCase& c = GetParam();
  if (c.kwimpMe) profile::Write("Identification", "Me", c.kwimpMe, profile::kSettingsFile);
  kwimp::testing::TempDir::Write(s.clarion4IniPath, c.c4);
  kwimp::testing::TempDir::Write(s.cw20IniPath, c.cw20);
  LoadMe(s);
  EXPECT_EQ(s.me, c.expected);
  EXPECT_EQ(Ini("Identification", "Me"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MeFallback,
    ::testing::Values(MeCase{"KwimpIniFirst", "Ann", "[User]\nName=Bob\n", "[User]\nName=Cy\n", "Ann"},
                      MeCase{"ThenClarion4", nullptr, "[User]\nName=Bob\n", "[User]\nName=Cy\n", "Bob"},
                      MeCase{"ThenCw20", "", "[User]\nMe=NotThisKey\n", "[user]\nName=Cy\n", "Cy"},
                      MeCase{"NoneWritesBlank", nullptr, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralSettings, AcceptedValuesAreFittedKeptAndWritten) {
  SaveMe(s, std::string(100, 'x'));
  EXPECT_EQ(s.me, std::string(80, 'x'));
  EXPECT_EQ(Ini("Identification", "Me"), std::string(80, 'x'));
  SavePrefix(s, "{HomeKey}  ");
  EXPECT_EQ(Ini("Modifiers", "Prefix"), "{HomeKey}");
  SaveSuffix(s, "");
  EXPECT_EQ(Ini("Modifiers", "Suffix"), "");
  EXPECT_EQ(s.suffix, "");
}

}  // namespace
}  // namespace kwimp::settings
