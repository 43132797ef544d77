#include "playback/keys/key_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/file_name.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

namespace kwimp::playback {
namespace {

using store::File;

std::vector<std::string> Keys(store::Store& store) {
  std::vector<std::string> keys;
  store.SetToFile(File::KeyStroke);
  while (store.ReadNext(File::KeyStroke) == store::kNoError)
    keys.push_back(store.KeyStroke().name + "=" + std::to_string(store.KeyStroke().code));
  return keys;
}

// A replacement that fails at its very end, when it commits, leaves the keys that were there:
// the old records go in the same transaction as the new ones come.
TEST(KeyImport, AFailedReplacementKeepsTheOldKeys) {
  kwimp::testing::TempDir dir;
  store::Store store(dir.path());
  ASSERT_EQ(store.CreateFile(File::KeyStroke), store::kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), store::kNoError);
  const KeyImport first = ImportKeyStrokes(store, stroke::ParseKeyCodeSource("OldKey EQUATE(70H)\n"), false);
  ASSERT_EQ(first.error, "");
  ASSERT_EQ(first.stored, 1u);

  // Another reader in the middle of a read: the commit cannot take the file.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(files::Utf8Name(store.PathOf(File::KeyStroke)).c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
  const KeyImport failed =
      ImportKeyStrokes(store, stroke::ParseKeyCodeSource("NewKey EQUATE(71H)\nOther EQUATE(72H)\n"), true);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_NE(failed.error.find(files::Utf8Name(store.PathOf(File::KeyStroke))), std::string::npos) << failed.error;
  EXPECT_EQ(failed.stored, 0u);
  EXPECT_FALSE(store.InTransaction());
  EXPECT_EQ(Keys(store), std::vector<std::string>{"OLDKEY=112"});

  const KeyImport replaced =
      ImportKeyStrokes(store, stroke::ParseKeyCodeSource("NewKey EQUATE(71H)\nOther EQUATE(72H)\n"), true);
  EXPECT_EQ(replaced.error, "");
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"NEWKEY=113", "OTHER=114"}));
  store.KeyStroke().name = "other";
  EXPECT_EQ(store.GetByKey(store::Key::KystrkKeyName), store::kNoError);  // the keys were rebuilt
}

// Further names of one code each store a value of their own, so the unique code key holds them
// all and each reads back as the code; what eleven digits cannot hold is left out and said.
TEST(KeyImport, EveryNameOfACodeIsKeptUpToTen) {
  kwimp::testing::TempDir dir;
  store::Store store(dir.path());
  ASSERT_EQ(store.CreateFile(File::KeyStroke), store::kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), store::kNoError);
  std::string source;
  for (int n = 0; n <= kMostRepeats + 1; ++n) source += "Alias" + std::to_string(n) + " EQUATE(7FFFFFFFH)\n";
  const KeyImport result = ImportKeyStrokes(store, stroke::ParseKeyCodeSource(source), false);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.stored, static_cast<std::size_t>(kMostRepeats + 1));
  EXPECT_EQ(result.leftOut, 1u);
  ASSERT_FALSE(result.notes.empty());
  EXPECT_EQ(result.notes.back().text,
            "ALIAS10 has the code 7FFFFFFFH of line 1 (ALIAS0), which has 10 names already: left out");
  for (int n = 0; n <= kMostRepeats; ++n) {
    store.KeyStroke().name = "ALIAS" + std::to_string(n);
    ASSERT_EQ(store.GetByKey(store::Key::KystrkKeyName), store::kNoError) << n;
    EXPECT_EQ(store.KeyStroke().code, StoredKeyCode(0x7FFFFFFF, n));
    EXPECT_EQ(KeyCodeOf(store.KeyStroke().code), 0x7FFFFFFF) << n;
  }
  // The code key finds the first name.
  store.KeyStroke().code = 0x7FFFFFFF;
  ASSERT_EQ(store.GetByKey(store::Key::KystrkKeyCode), store::kNoError);
  EXPECT_EQ(store.KeyStroke().name, "ALIAS0");
  for (std::int64_t stored : {std::int64_t{1} << 31, -(std::int64_t{10} * kRepeatStep + 1)})
    EXPECT_EQ(KeyCodeOf(stored), std::nullopt) << stored;
}

TEST(KeyImport, AKeyLineHasTheFormNameEquate) {
  EXPECT_TRUE(HasKeyLine(stroke::ParseKeyCodeSource("x\nF1Key   equate(70H) !F1\n")));
  for (const char* text : {"", "hello world\n", "! F1Key EQUATE(70H)\n", "  Indented EQUATE(10H)\n", "EQUATE(1)\n",
                           "F1Key EQUAL(70H)\n"})
    EXPECT_FALSE(HasKeyLine(stroke::ParseKeyCodeSource(text))) << text;
}

}  // namespace
}  // namespace kwimp::playback
