#include "playback/keys/store_key_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "playback/keys/key_import.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

namespace kwimp::playback {
namespace {

using store::File;

void Import(store::Store& store, const char* source, bool replace) {
  const KeyImport result = ImportKeyStrokes(store, stroke::ParseKeyCodeSource(source), replace);
  ASSERT_EQ(result.error, "");
}

// The table holds the names in memory; every way the file's keys can change since it read them
// must show in the next lookup, through this store or another one.
TEST(StoreKeyTable, SeesEveryChangeOfTheFile) {
  kwimp::testing::TempDir dir;
  store::Store store(dir.path());
  ASSERT_EQ(store.CreateFile(File::KeyStroke), store::kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), store::kNoError);
  store::Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::KeyStroke), store::kNoError);
  // Outside commits are asked for at every lookup here; the program asks every so often.
  const StoreKeyTable keys(store, std::chrono::milliseconds{0});

  struct Step {
    const char* what;
    std::function<void()> change;
    std::map<std::string, std::optional<int>> expected;
  };
  const Step steps[] = {
      {"first import", [&] { Import(store, "EnterKey EQUATE(0DH)\n", false); },
       {{"enterkey", 0x0D}, {"ENTERKEY  ", 0x0D}, {"TabKey", std::nullopt}, {"", std::nullopt}}},
      {"a key added", [&] { Import(store, "TabKey EQUATE(09H)\n", false); }, {{"tabkey", 0x09}, {"EnterKey", 0x0D}}},
      {"the keys replaced", [&] { Import(store, "EnterKey EQUATE(20DH)\n", true); },
       {{"EnterKey", 0x20D}, {"TabKey", std::nullopt}}},
      {"another connection's commit", [&] { Import(other, "EscKey EQUATE(1BH)\n", false); },
       {{"EscKey", 0x1B}, {"EnterKey", 0x20D}}},
      {"an add rolled back",
       [&] {
         ASSERT_EQ(store.BeginTransaction(1, {File::KeyStroke}), store::kNoError);
         store.KeyStroke().name = "ESCKEY";
         ASSERT_EQ(store.GetByKey(store::Key::KystrkKeyName), store::kNoError);
         store.KeyStroke().name = "SPARE";
         store.KeyStroke().code += 1;
         ASSERT_EQ(store.AddRecord(File::KeyStroke), store::kNoError);
         ASSERT_TRUE(keys.CodeOf("Spare"));  // seen inside the transaction
         ASSERT_EQ(store.Rollback(), store::kNoError);
       },
       {{"Spare", std::nullopt}, {"EscKey", 0x1B}}},
      {"the file replaced while closed",
       [&] {
         ASSERT_EQ(store.CloseFile(File::KeyStroke), store::kNoError);
         ASSERT_EQ(other.CloseFile(File::KeyStroke), store::kNoError);
         ASSERT_EQ(store.RemoveFile(File::KeyStroke), store::kNoError);
         ASSERT_EQ(store.CreateFile(File::KeyStroke), store::kNoError);
         ASSERT_EQ(store.OpenFile(File::KeyStroke), store::kNoError);
         Import(store, "HomeKey EQUATE(24H)\n", false);
       },
       {{"HomeKey", 0x24}, {"EscKey", std::nullopt}, {"EnterKey", std::nullopt}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (const auto& [name, code] : step.expected) EXPECT_EQ(keys.CodeOf(name), code) << name;
  }
}

}  // namespace
}  // namespace kwimp::playback
