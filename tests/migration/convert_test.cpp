#include "migration/convert.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "migration/converted_macro.h"
#include "platform/fake/recording_sound.h"
#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"
#include "tests/support/child_process.h"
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

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.UseAsProfileDirectory();
    for (File f : {File::Kind, File::Macro, File::MacroKind}) ASSERT_EQ(store.CreateLibraryFile(f), store::kNoError);
  }
  // The library's own macros with identifiers `ids`.
  void AddMacros(const std::vector<std::int32_t>& ids) {
    ASSERT_EQ(store.OpenFile(File::Macro), store::kNoError);
    for (std::int32_t id : ids) {
      store.ClearRecord(File::Macro);
      store.Macro().id = id;
      store.Macro().name = "Source/Shipped " + std::to_string(id);
      ASSERT_EQ(store.AddRecord(File::Macro), store::kNoError);
    }
    store.CloseFile(File::Macro);
  }
  static std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> ids;
    for (std::int32_t id = from; id <= to; ++id) ids.push_back(id);
    return ids;
  }
  // An old file of `count` macros named Old1, Old2, ...
  void AddOldMacros(int count) {
    ASSERT_EQ(store.CreateLibraryFile(File::OldMacro), store::kNoError);
    ASSERT_EQ(store.OpenFile(File::OldMacro), store::kNoError);
    ASSERT_EQ(store.BeginTransaction(1, {File::OldMacro}), store::kNoError);
    for (int n = 1; n <= count; ++n) {
      store.OldMacro() = {"Old" + std::to_string(n), "Desc " + std::to_string(n), "LOOP {A1}" + std::to_string(n)};
      ASSERT_EQ(store.AddRecord(File::OldMacro), store::kNoError);
    }
    ASSERT_EQ(store.Commit(), store::kNoError);
    store.CloseFile(File::OldMacro);
  }
  ConversionCount Run(kwimp::testing::PassTicker& with) { return Convert(session, box, sound, with.Runner()); }
  ConversionCount Run() { return Run(ticker); }

  // Converted macros as "id name", in identifier order, each checked for its four links.
  std::vector<std::string> Converted() {
    std::vector<std::string> out;
    EXPECT_EQ(store.OpenFile(File::Macro), store::kNoError);
    EXPECT_EQ(store.OpenFile(File::MacroKind), store::kNoError);
    std::vector<std::pair<std::int32_t, std::string>> macros;
    store.SetToKey(Key::McrIdKey);
    while (store.ReadNext(File::Macro) == store::kNoError)
      if (store.Macro().name.rfind(kBranch, 0) == 0) macros.emplace_back(store.Macro().id, store.Macro().name);
    for (const auto& [id, name] : macros) {
      out.push_back(std::to_string(id) + " " + name.substr(std::string(kBranch).size()));
      EXPECT_EQ(LinksOf(id), (std::vector<std::int32_t>{2, 4, 6, 7})) << name;
    }
    store.CloseFile(File::Macro);
    store.CloseFile(File::MacroKind);
    return out;
  }
  std::vector<std::int32_t> LinksOf(std::int32_t macroId) {
    std::vector<std::int32_t> kinds;
    store.MacroKind() = {0, macroId};
    store::ClearToLowest(store.MacroKind().kindId);
    store.SetAtKey(Key::MacroKindKey);
    while (store.ReadNext(File::MacroKind) == store::kNoError && store.MacroKind().macroId == macroId)
      kinds.push_back(store.MacroKind().kindId);
    return kinds;
  }
  std::int64_t LinkCount() {
    EXPECT_EQ(store.OpenFile(File::MacroKind), store::kNoError);
    const auto n = store.RecordCount(File::MacroKind);
    store.CloseFile(File::MacroKind);
    return n;
  }
  bool OldFileThere() { return std::filesystem::exists(store.PathOf(File::OldMacro)); }
  void ExpectClosedWithMessage(const std::string& caption) {
    ASSERT_FALSE(box.shown.empty());
    EXPECT_EQ(box.shown.back().caption, caption);
    for (File f : {File::Macro, File::MacroKind, File::OldMacro}) {
      EXPECT_EQ(session.files.UseCount(f), 0);
      EXPECT_FALSE(store.IsOpen(f));
    }
  }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  fake::RecordingSound sound;
  std::vector<int> ended;
  store::Session session{store, box, [this](int status) { ended.push_back(status); }};
  kwimp::testing::PassTicker ticker;
};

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
  ASSERT_EQ(sqlite3_open(store.PathOf(File::Macro).c_str(), &other), SQLITE_OK);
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

// A process killed in the middle of a conversion, perhaps inside a transaction, leaves the old
// file and whole macros only; the next start converts the rest.
TEST_F(ConvertTest, AKilledConversionIsCompletedByTheNextStart) {
  constexpr int kOld = 300;
  AddOldMacros(kOld);
  kwimp::testing::Child child([&](kwimp::testing::Child& self) {
    store::Store mine(dir.path());
    fake::ScriptedMessageBox quiet;
    fake::RecordingSound silent;
    store::Session own(mine, quiet, [](int) {});
    kwimp::testing::PassTicker slow;
    slow.afterTick = [&](int tick) {
      if (tick == 20) self.Tell('H');
      if (tick > 20) std::this_thread::sleep_for(1ms);
    };
    Convert(own, quiet, silent, slow.Runner());
    return 0;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Next(60s), 'H');
  kill(child.Pid(), SIGKILL);
  ASSERT_TRUE(child.Wait());

  EXPECT_TRUE(OldFileThere());
  const std::size_t before = Converted().size();  // each with its four links
  EXPECT_GE(before, 21u);
  EXPECT_LT(before, static_cast<std::size_t>(kOld)) << "the kill came too late to test anything";

  const ConversionCount next = Run();
  EXPECT_EQ(next.alreadyThere + next.converted, kOld);
  EXPECT_EQ(Converted().size(), static_cast<std::size_t>(kOld));
  EXPECT_EQ(LinkCount(), 4 * kOld);
  EXPECT_FALSE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Complete");
}

}  // namespace
}  // namespace kwimp::migration
