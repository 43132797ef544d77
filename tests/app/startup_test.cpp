#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/conversion_steps.h"
#include "platform/environment.h"
#include "platform/fake/recording_sound.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/file_name.h"
#include "platform/profile.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "store/store.h"
#include "tests/support/pass_ticker.h"
#include "tests/support/temp_dir.h"

namespace kwimp::app {
namespace {

bool ChangeDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::current_path(files::PathOf(dir), ec);
  return !ec;
}

using kwimp::testing::TempDir;

class Startup : public ::testing::Test {
 protected:
  Startup() { dir_.UseAsProfileDirectory(); }

  // Steps that note when they run; what they see of the settings is noted with them.
  StartupSteps Recording(bool anotherInstance) {
    return Recording(anotherInstance ? HandOver::kHandedOver : HandOver::kRunHere);
  }
  StartupSteps Recording(HandOver handOver) {
    StartupSteps steps;
    steps.changeDirectory = [this](const std::string& d) {
      log_.push_back("cd " + d + " prefix=" + settings::Settings().prefix);
      return false;
    };
    steps.resetWindowPositions = [this] { log_.push_back("reset"); };
    steps.convertVersion1 = [this] { log_.push_back("convert prefix=" + settings::Settings().prefix); };
    steps.handOver = [this, handOver] {
      log_.push_back("handover");
      return handOver;
    };
    steps.runMain = [this] {
      log_.push_back("main");
      return 7;
    };
    return steps;
  }

  TempDir dir_;
  std::vector<std::string> log_;
};

TEST_F(Startup, StepsRunInOrderAndResetComesBeforeHandOver) {
  profile::Write("Modifiers", "Prefix", "{HOME}", "kwimp.ini");
  EXPECT_EQ(RunStartup(ParseCommandLine("data /X"), Recording(true)), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"cd data prefix=", "reset", "convert prefix={HOME}",
                                            "handover"}));
}

TEST_F(Startup, WithoutAnotherInstanceTheMainWindowRuns) {
  EXPECT_EQ(RunStartup(ParseCommandLine("/O"), Recording(false)), 7);
  EXPECT_EQ(log_, (std::vector<std::string>{"convert prefix=", "handover", "main"}));
}

TEST_F(Startup, AnInstanceThatDoesNotAnswerEndsTheStartWithAFailure) {
  EXPECT_EQ(RunStartup(ParseCommandLine(""), Recording(HandOver::kNoAnswer)), 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"convert prefix=", "handover"}));
}

TEST_F(Startup, SettingsStartBlankAndLoadFromTheProfiles) {
  settings::Settings().me = "left over";
  profile::Write("Clarion for Windows V2.0", "workdir", "C:\\CW20\\BIN\\  ", "");
  profile::Write("Sounds", "Mute", "1", "kwimp.ini");
  profile::Write("Modifiers", "Suffix", "{WAIT:50}", "kwimp.ini");
  RunStartup(ParseCommandLine(""), Recording(true));
  const settings::ProcessSettings& s = settings::Settings();
  EXPECT_EQ(s.me, "");
  EXPECT_EQ(s.cw20IniPath, "C:\\CW20\\BIN\\CW20.INI");
  EXPECT_EQ(s.clarion4IniPath, "\\CLARION4\\BINCLARION4.INI");  // no separator is added
  EXPECT_EQ(s.mute, 1);
  EXPECT_EQ(s.prefix, "");
  EXPECT_EQ(s.suffix, "{WAIT:50}");
}

TEST_F(Startup, MuteIsANumber) {
  for (const auto& [stored, mute] : std::vector<std::pair<std::string, int>>{
           {"", 0}, {"0", 0}, {"1", 1}, {"yes", 0}, {" 1 ", 1}}) {
    profile::Write("Sounds", "Mute", stored, "kwimp.ini");
    RunStartup(ParseCommandLine(""), Recording(true));
    EXPECT_EQ(settings::Settings().mute, mute) << "stored \"" << stored << "\"";
  }
}

// A relative profile directory names a folder from where the program was started; the change
// into the data directory must not move it.
TEST_F(Startup, RelativeProfileDirectoryIsTakenFromTheStartingDirectory) {
  const std::filesystem::path start = std::filesystem::current_path();
  TempDir data;
  std::filesystem::create_directory(data.path() / "profiles");  // a decoy of the same name
  std::filesystem::current_path(dir_.path());
  std::filesystem::create_directory("profiles");
  environment::Set("KWIMP_PROFILE_DIR", "profiles");
  profile::Write("Modifiers", "Prefix", "{HOME}", "kwimp.ini");
  StartupSteps steps = Recording(true);
  steps.changeDirectory = ChangeDirectory;
  const std::string dataDir = files::Utf8Name(data.path());
  RunStartup(CommandLineFromArguments({dataDir}), steps);
  EXPECT_EQ(std::filesystem::current_path(), data.path());
  EXPECT_EQ(settings::Settings().prefix, "{HOME}");
  profile::Write("Sounds", "Mute", "1", "kwimp.ini");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "profiles" / "kwimp.ini"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "profiles" / "kwimp.ini"));
  std::filesystem::current_path(start);
}

// Step 5 on real record files: the reset and the conversion each show their pass, in this order,
// before the hand-over.
class StartupConversion : public Startup {
 protected:
  StartupConversion() {
    store::Store setup(data_.path());
    for (store::File f : {store::File::Kind, store::File::Macro, store::File::MacroKind})
      setup.CreateLibraryFile(f);
    setup.OpenFile(store::File::Kind);
    setup.Kind() = {2, "CLW", "Source", 10, 20, 300, 400, 0};
    setup.AddRecord(store::File::Kind);
    profile::Write("Main", "XPosit", "120", "kwimp.ini");
  }
  ~StartupConversion() override { std::filesystem::current_path(start_); }
  void AddOldFile() {
    store::Store setup(data_.path());
    setup.CreateLibraryFile(store::File::OldMacro);
    setup.OpenFile(store::File::OldMacro);
    setup.OldMacro() = {"MyMacro", "", "{A1}"};
    setup.AddRecord(store::File::OldMacro);
  }
  int Run(const std::string& switches) {
    StartupSteps steps = Recording(true);
    steps.changeDirectory = ChangeDirectory;
    const store::PassRunner ticking = ticker_.Runner();
    AddConversionSteps(steps, {box_, sound_,
                               [this, ticking](store::PassDriver& driver, const std::string& textLine) {
                                 log_.push_back(textLine);
                                 return ticking(driver, textLine);
                               },
                               [this](int status) { log_.push_back("ended " + std::to_string(status)); }});
    const std::string dir = files::Utf8Name(data_.path());
    std::vector<std::string> arguments = {dir};
    if (!switches.empty()) arguments.push_back(switches);
    return RunStartup(CommandLineFromArguments(arguments), steps);
  }
  std::int32_t StoredKindX() {
    store::Store s(data_.path());
    s.OpenFile(store::File::Kind);
    s.Kind().id = 2;
    return s.GetByKey(store::Key::KndIdKey) == store::kNoError ? s.Kind().xPos : -1;
  }

  const std::filesystem::path start_ = std::filesystem::current_path();
  TempDir data_;
  fake::ScriptedMessageBox box_;
  fake::RecordingSound sound_;
  kwimp::testing::PassTicker ticker_;
};

TEST_F(StartupConversion, SlashXResetsBeforeTheConversionAndTheHandOver) {
  AddOldFile();
  EXPECT_EQ(Run("/X"), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"Resetting Window Positions", "Merging old macros in with new", "handover"}));
  EXPECT_EQ(StoredKindX(), 0);
  EXPECT_EQ(profile::Read("Main", "XPosit", "(missing)", "kwimp.ini"), "");
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].caption, "Kwimp Conversion Complete");
  EXPECT_FALSE(std::filesystem::exists(data_.path() / "macro.TPS"));
}

TEST_F(StartupConversion, SlashXResetsAlsoWithNothingToConvert) {
  Run("/x");
  EXPECT_EQ(log_, (std::vector<std::string>{"Resetting Window Positions", "handover"}));
  EXPECT_EQ(StoredKindX(), 0);
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(StartupConversion, WithoutSlashXThePositionsStay) {
  AddOldFile();
  Run("");
  EXPECT_EQ(log_, (std::vector<std::string>{"Merging old macros in with new", "handover"}));
  EXPECT_EQ(StoredKindX(), 10);
  EXPECT_EQ(profile::Read("Main", "XPosit", "", "kwimp.ini"), "120");
}

}  // namespace
}  // namespace kwimp::app
