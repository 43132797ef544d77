#include <gtest/gtest.h>

#include <thread>

#include "store_fixture.h"

namespace kwimp::store::testing {
namespace {

struct Shown {
  std::string caption;
  std::string text;
};

struct RepairCase {
  const char* what;
  File file;
  void (*prepare)(StoreTest&);
  std::deque<int> answers;
  std::vector<Shown> boxes;
  bool open;
};

class OpenRecordFileRepairs : public StoreTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(OpenRecordFileRepairs, ShowsItsMessagesAndOpensOrEnds) {
  const RepairCase& c = GetParam();
  CreateLibrary();
  c.prepare(*this);
  box.answers = c.answers;
  const bool opened = session.files.OpenRecordFile(c.file, c.file == File::KeyStroke);
  EXPECT_EQ(opened, c.open) << c.what;
  EXPECT_EQ(store.IsOpen(c.file), c.open);
  ASSERT_EQ(box.shown.size(), c.boxes.size()) << c.what;
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(box.shown[i].caption, c.boxes[i].caption) << c.what;
    EXPECT_EQ(box.shown[i].text, c.boxes[i].text) << c.what;
  }
  if (c.open) {
    EXPECT_TRUE(ended.empty());
  } else {
    ASSERT_EQ(ended.size(), 1u) << c.what;
    EXPECT_NE(ended[0], 0) << "a halt ends the program on a failure";
    EXPECT_EQ(box.shown.back().icon, msgbox::Icon::kError);
  }
}

void DropAKey(StoreTest& t) { RawFile(t.PathOf(File::Macro)).Exec("DROP INDEX IdKey"); }

INSTANTIATE_TEST_SUITE_P(
    Table, OpenRecordFileRepairs,
    ::testing::Values(
        RepairCase{"good file", File::Macro, [](StoreTest&) {}, {}, {}, true},
        RepairCase{"missing Macro file",
                   File::Macro,
                   [](StoreTest& t) { std::filesystem::remove(t.PathOf(File::Macro)); },
                   {},
                   {{"File Creation Error",
                     "Error: (File Not Found (2)) creating macro2.  Press OK to end this application."},
                    {"Halt", "File Creation Error!"}},
                   false},
        RepairCase{"missing KeyStroke file is created", File::KeyStroke, [](StoreTest&) {}, {}, {}, true},
        RepairCase{"keys rebuilt on Yes", File::Macro, DropAKey, {msgbox::kYes},
                   {{"Invalid Key", "macro2 key file is invalid.  Do you want to rebuild the key?"}}, true},
        RepairCase{"No ends",
                   File::Macro,
                   DropAKey,
                   {msgbox::kNo},
                   {{"Invalid Key", "macro2 key file is invalid.  Do you want to rebuild the key?"},
                    {"Halt", "Invalid Key!"}},
                   false},
        RepairCase{"rebuild fails",
                   File::Macro,
                   [](StoreTest& t) {
                     RawFile raw(t.PathOf(File::Macro));
                     raw.Exec("DROP INDEX IdKey");
                     raw.Exec("INSERT INTO rec(NAME, ID) VALUES('a', 1), ('b', 1)");
                   },
                   {msgbox::kYes},
                   {{"Invalid Key", "macro2 key file is invalid.  Do you want to rebuild the key?"},
                    {"Key Rebuild Error",
                     "Error: (Creates Duplicate Key (40)) repairing key for macro2.  Press OK to end this "
                     "application."},
                    {"Halt", "Error Rebuilding Key!"}},
                   false},
        RepairCase{"another layout",
                   File::Kind,
                   [](StoreTest& t) { RawFile(t.PathOf(File::Kind)).Exec("ALTER TABLE rec ADD COLUMN x"); },
                   {},
                   {{"Invalid File",
                     "Error: (Invalid Record Declaration (47)) accessing kind.tps.  Press OK to end this "
                     "application."},
                    {"Halt", "Invalid File!"}},
                   false},
        RepairCase{"a directory in place of the file that may be created",
                   File::KeyStroke,
                   [](StoreTest& t) { std::filesystem::create_directories(t.dir.path() / "KEYSTROKE.TPS" / "x"); },
                   {},
                   {{"File Access Error",
                     "File (KEYSTROKE) could not be opened.  Error: a directory, not a file (14)."},
                    {"Halt", "Disk Error"}},
                   false},
        RepairCase{"a directory in place of the Macro file",
                   File::Macro,
                   [](StoreTest& t) {
                     std::filesystem::remove(t.PathOf(File::Macro));
                     std::filesystem::create_directory(t.PathOf(File::Macro));
                   },
                   {},
                   {{"File Access Error", "File (macro2) could not be opened.  Error: a directory, not a file (14)."},
                    {"Halt", "Disk Error"}},
                   false}));

TEST_F(StoreTest, ALockedFileGetsOneRecoveryWait) {
  CreateLibrary();
  RawFile other(PathOf(File::Macro));
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    other.Exec("COMMIT");
  });
  EXPECT_TRUE(session.files.OpenRecordFile(File::Macro, false));
  release.join();
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(StoreTest, UseCountsShareAFileBetweenWindows) {
  CreateLibrary();
  ASSERT_TRUE(session.files.Take(File::Macro));
  ASSERT_TRUE(session.files.Take(File::Macro));
  EXPECT_EQ(session.files.UseCount(File::Macro), 2);
  session.files.Give(File::Macro);
  EXPECT_TRUE(store.IsOpen(File::Macro)) << "the second window still holds it";
  session.files.Give(File::Macro);
  EXPECT_FALSE(store.IsOpen(File::Macro));
  session.files.Give(File::Macro);
  EXPECT_EQ(session.files.UseCount(File::Macro), 0);
  ASSERT_TRUE(session.files.Take(File::KeyStroke)) << "created on first use";
  EXPECT_TRUE(box.shown.empty());
}

}  // namespace
}  // namespace kwimp::store::testing
