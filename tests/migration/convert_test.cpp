#include "migration/convert.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "migration/converted_macro.h"
#include "platform/fake/recording_sound.h"
#include "platform/file_name.h"
#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"
#include "tests/migration/convert_fixture.h"
#include "tests/support/pass_ticker.h"
#include "tests/support/temp_dir.h"

namespace kwimp::migration {
namespace {

using namespace std::chrono_literals;
using store::File;
using store::Key;

constexpr char kComplete[] =
    "Your old Kwimp macros have been merged in with the new ones supplied with Kwimp 2.0. They can be found as "
    "\"Source\" macros under the tree node of  Kwimp 1.0 Macros/. ||You may want to delete some old macros that "
    "the new ones replace, or move some of the old ones to a new node location.";

TEST(ConvertedMacro, TakesTheOldFieldsUnderTheBranchWithItsParameter) {
  struct Case {
    std::string oldName, oldStrokes, name, strokes, parm1;
  } cases[] = {
      {"MyMacro", "plain", " Kwimp 1.0 Macros/MyMacro", "plain", ""},
      {"Loop   ", "{a1}x{A1}", " Kwimp 1.0 Macros/Loop", "{Parm1}x{Parm1}", "?"},
      {"Half", "{A1{a}1}{A 1}", " Kwimp 1.0 Macros/Half", "{A1{a}1}{A 1}", ""},
      {"Nested", "{{A1}1}", " Kwimp 1.0 Macros/Nested", "{{Parm1}1}", "?"},
      {"Long", std::string(1996, 'x') + "{A1}", " Kwimp 1.0 Macros/Long", std::string(1996, 'x') + "{Par", "?"},
  };
  for (const Case& c : cases) {
    const store::MacroRecord m = ConvertedMacro({c.oldName, "what it does", c.oldStrokes});
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(m.strokes, c.strokes) << c.oldName;
    EXPECT_EQ(m.parm1, c.parm1) << c.oldName;
    EXPECT_EQ(m.desc, "what it does");
    EXPECT_EQ(m.id, 0);
  }
}


TEST_F(ConvertTest, WithoutAnOldFileNothingIsShownOrWritten) {
  AddMacros(Range(1, 3));
  const auto before = std::filesystem::last_write_time(store.PathOf(File::Macro));
  const ConversionCount count = Run();
  EXPECT_EQ(count.oldMacros, 0);
  EXPECT_TRUE(ticker.shown.empty()) << "no progress window";
  EXPECT_TRUE(box.shown.empty());
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(std::filesystem::last_write_time(store.PathOf(File::Macro)), before);
  EXPECT_FALSE(OldFileThere());
}

TEST_F(ConvertTest, AnEmptyOldFileIsDeletedWithTheClosingMessage) {
  AddOldMacros(0);
  Run();
  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"Merging old macros in with new"}));
  EXPECT_EQ(ticker.ticks, 0) << "the window closes as it opens";
  EXPECT_FALSE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Complete");
  EXPECT_EQ(box.shown.back().text, kComplete);
  EXPECT_EQ(box.shown.back().buttons, msgbox::kOk);
  EXPECT_EQ(sound.played, (std::vector<std::string>{"<information>"}));
}

TEST_F(ConvertTest, ThreeOldMacrosIntoFiftyAreNumberedFromOneHundredAndFiftyWithTwelveLinks) {
  AddMacros(Range(1, 50));
  AddOldMacros(3);
  const ConversionCount count = Run();
  EXPECT_EQ(count.converted, 3);
  EXPECT_EQ(Converted(), (std::vector<std::string>{"150 Old1", "151 Old2", "152 Old3"}));
  EXPECT_EQ(LinkCount(), 12);
  EXPECT_EQ(ticker.ticks, 3) << "2060-byte records: one in a tick";
  EXPECT_FALSE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Complete");

  ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
  store.Macro().name = " Kwimp 1.0 Macros/Old2";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
  EXPECT_EQ(store.Macro().desc, "Desc 2");
  EXPECT_EQ(store.Macro().strokes, "LOOP {Parm1}2");
  EXPECT_EQ(store.Macro().parm1, "?");
}

// The rule's identifier can belong to a macro already (or to links a deleted macro left behind):
// the highest identifier plus 1 is used instead, where the rule alone would fail every add.
TEST_F(ConvertTest, ATakenIdentifierGivesWayToTheHighestPlusOne) {
  std::vector<std::int32_t> ids = Range(1, 49);
  ids.push_back(150);
  AddMacros(ids);
  ASSERT_EQ(store.OpenFile(File::MacroKind), store::kNoError);
  store.MacroKind() = {4, 152};  // a link without its macro
  ASSERT_EQ(store.AddRecord(File::MacroKind), store::kNoError);
  store.CloseFile(File::MacroKind);
  AddOldMacros(3);
  Run();
  EXPECT_EQ(Converted(), (std::vector<std::string>{"151 Old1", "153 Old2", "154 Old3"}));
  EXPECT_FALSE(OldFileThere());
  EXPECT_TRUE(ended.empty());
  ExpectClosedWithMessage("Kwimp Conversion Complete");
}

TEST_F(ConvertTest, OldMacrosWithoutNamesAreAllKept) {
  ASSERT_EQ(store.CreateLibraryFile(File::OldMacro), store::kNoError);
  ASSERT_EQ(store.OpenFile(File::OldMacro), store::kNoError);
  for (const char* strokes : {"first", "second"}) {
    store.OldMacro() = {"", "", strokes};
    ASSERT_EQ(store.AddRecord(File::OldMacro), store::kNoError);
  }
  store.CloseFile(File::OldMacro);
  Run();
  EXPECT_EQ(Converted(), (std::vector<std::string>{"100 (no name 1)", "101 (no name 2)"}));
  EXPECT_FALSE(OldFileThere());
}

TEST_F(ConvertTest, ACancelKeepsTheOldFileAndTheNextRunConvertsTheRest) {
  AddOldMacros(5);
  ticker.cancelBeforeTick = 2;
  const ConversionCount first = Run();
  EXPECT_EQ(first.converted, 2);
  EXPECT_EQ(first.Remaining(), 3);
  EXPECT_TRUE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Incomplete");
  EXPECT_EQ(box.shown.back().text,
            "2 of your 5 old macros have been merged in with the new ones supplied with Kwimp 2.0, under the tree "
            "node of  Kwimp 1.0 Macros/. ||3 old macros have not been converted yet. They stay in the old file and "
            "are converted the next time Kwimp starts.");
  EXPECT_EQ(Converted(), (std::vector<std::string>{"100 Old1", "101 Old2"}));

  kwimp::testing::PassTicker second;
  const ConversionCount next = Run(second);
  EXPECT_EQ(next.alreadyThere, 2);
  EXPECT_EQ(next.converted, 3);
  EXPECT_EQ(Converted(), (std::vector<std::string>{"100 Old1", "101 Old2", "102 Old3", "103 Old4", "104 Old5"}));
  EXPECT_EQ(LinkCount(), 20);
  EXPECT_FALSE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Complete");
}

// A stored macro under an old macro's converted name is that macro converted only when it holds
// what the conversion would store; anything else is a clash that keeps the old macro in its file.
TEST_F(ConvertTest, AClashingNameKeepsTheOldMacroAndItsFile) {
  struct Case {
    const char* what;
    void (*stored)(store::MacroRecord&);  // the stored macro, from what the conversion makes
    bool clash;
  } cases[] = {
      {"the same strokes, description and parameter", [](store::MacroRecord&) {}, false},
      {"other strokes", [](store::MacroRecord& m) { m.strokes = "LOOP {Parm1}2 BY 2"; }, true},
      {"another description", [](store::MacroRecord& m) { m.desc = "Mine"; }, true},
      {"no parameter prompt", [](store::MacroRecord& m) { m.parm1 = ""; }, true},
      {"a second parameter", [](store::MacroRecord& m) { m.parm2 = "Step"; }, true},
  };
  const int n = static_cast<int>(std::size(cases));
  AddOldMacros(n + 1);  // the last one has no namesake
  std::vector<store::MacroRecord> stored;
  ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i + 1);
    stored.push_back(ConvertedMacro({"Old" + k, "Desc " + k, "LOOP {A1}" + k}));
    stored.back().id = i + 1;
    cases[i].stored(stored.back());
    store.Macro() = stored.back();
    ASSERT_EQ(store.AddRecord(File::Macro), store::kNoError);
  }
  store.CloseFile(File::Macro);
  box.answers.assign(n, msgbox::kIgnore);

  const ConversionCount count = Run();
  EXPECT_EQ(count.converted, 1);
  EXPECT_EQ(count.alreadyThere, 1);
  EXPECT_EQ(count.Remaining(), n - 1);
  EXPECT_TRUE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Incomplete");
  std::vector<std::string> stops;
  for (const auto& shown : box.shown)
    if (shown.caption == "Stop") stops.push_back(shown.text);
  ASSERT_EQ(stops.size(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(stops[0],
            "Error: Creates Duplicate Key|Add: macro2| Kwimp 1.0 Macros/Old2 is in the library already, with other "
            "strokes, description or parameters. The old macro stays in the old file.");
  ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    store.Macro().name = stored[i].name;
    ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
    EXPECT_EQ(store.Macro(), stored[i]) << "the stored macro is left as it was";
    if (cases[i].clash) {
      EXPECT_NE(stops[i - 1].find(stored[i].name + " is in the library already"), std::string::npos);
    }
  }
  store.CloseFile(File::Macro);
}

// An old file put back from a backup after the converted macros were edited: the edited ones are
// clashes and the old file stays; the untouched one counts as converted.
TEST_F(ConvertTest, ARestoredOldFileDoesNotUndoEditedMacros) {
  AddOldMacros(2);
  const std::string backup = dir.File("backup.TPS");
  std::filesystem::copy_file(store.PathOf(File::OldMacro), backup);
  Run();
  ASSERT_FALSE(OldFileThere());
  ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
  store.Macro().name = " Kwimp 1.0 Macros/Old2";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
  store.Macro().strokes = "LOOP {Parm1}2 TIMES";
  ASSERT_EQ(store.PutRecord(File::Macro), store::kNoError);
  store.CloseFile(File::Macro);

  std::filesystem::copy_file(backup, store.PathOf(File::OldMacro));
  box.answers = {msgbox::kIgnore};
  kwimp::testing::PassTicker again;
  const ConversionCount count = Run(again);
  EXPECT_EQ(count.alreadyThere, 1);
  EXPECT_EQ(count.Remaining(), 1);
  EXPECT_TRUE(OldFileThere());
  EXPECT_EQ(box.shown[box.shown.size() - 2].caption, "Stop");
  ExpectClosedWithMessage("Kwimp Conversion Incomplete");
  ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
  store.Macro().name = " Kwimp 1.0 Macros/Old2";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
  EXPECT_EQ(store.Macro().strokes, "LOOP {Parm1}2 TIMES");
  store.CloseFile(File::Macro);
}

// Answers the stop box with "&Ignore", after letting the library go.
class ReleasingBox final : public msgbox::MessageBox {
 public:
  explicit ReleasingBox(std::function<void()> release) : release_(std::move(release)) {}
  int Show(const msgbox::Request& r) override {
    shown.push_back(r);
    if (release_) std::exchange(release_, nullptr)();
    return r.caption == "Stop" ? msgbox::kIgnore : msgbox::kOk;
  }
  std::vector<msgbox::Request> shown;

 private:
  std::function<void()> release_;
};

TEST_F(ConvertTest, AFailedAddShowsTheStopBoxGoesOnAndKeepsTheOldFile) {
  AddOldMacros(3);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(files::Utf8Name(store.PathOf(File::Macro)).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ReleasingBox stopBox([&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); });
  store::Session locked{store, stopBox, [this](int status) { ended.push_back(status); }};
  const ConversionCount count = Convert(locked, box, sound, ticker.Runner());
  sqlite3_close(other);
  ASSERT_EQ(stopBox.shown.size(), 1u);
  EXPECT_EQ(stopBox.shown[0].caption, "Stop");
  EXPECT_EQ(stopBox.shown[0].text, "Error: database is locked|Add: macro2");
  EXPECT_EQ(count.converted, 2) << "the pass went on after the failed add";
  EXPECT_EQ(Converted(), (std::vector<std::string>{"100 Old2", "101 Old3"}));
  EXPECT_TRUE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Incomplete");
  EXPECT_NE(box.shown.back().text.find("|1 old macro has not been converted yet."), std::string::npos);

  kwimp::testing::PassTicker second;
  Run(second);
  EXPECT_EQ(Converted(), (std::vector<std::string>{"100 Old2", "101 Old3", "102 Old1"}));
  EXPECT_FALSE(OldFileThere());
}

}  // namespace
}  // namespace kwimp::migration
