#include "playback/keys/key_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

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
  ASSERT_EQ(sqlite3_open(store.PathOf(File::KeyStroke).c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
  const KeyImport failed =
      ImportKeyStrokes(store, stroke::ParseKeyCodeSource("NewKey EQUATE(71H)\nOther EQUATE(72H)\n"), true);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_NE(failed.error.find(store.PathOf(File::KeyStroke).string()), std::string::npos) << failed.error;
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

TEST(KeyImport, AKeyLineHasTheFormNameEquate) {
  EXPECT_TRUE(HasKeyLine(stroke::ParseKeyCodeSource("x\nF1Key   equate(70H) !F1\n")));
  for (const char* text : {"", "hello world\n", "! F1Key EQUATE(70H)\n", "  Indented EQUATE(10H)\n", "EQUATE(1)\n",
                           "F1Key EQUAL(70H)\n"})
    EXPECT_FALSE(HasKeyLine(stroke::ParseKeyCodeSource(text))) << text;
}

}  // namespace
}  // namespace kwimp::playback
