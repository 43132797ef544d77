#pragma once
// A data directory with a store and a session for the conversion, and readers of what it made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "migration/convert.h"
#include "migration/converted_macro.h"
#include "platform/fake/recording_sound.h"
#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"
#include "tests/support/pass_ticker.h"
#include "tests/support/temp_dir.h"

namespace kwimp::migration {

using store::File;
using store::Key;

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

}  // namespace kwimp::migration
