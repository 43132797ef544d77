#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store/transactions.h"
#include "store_fixture.h"

namespace kwimp::store::testing {
namespace {

using ::testing::ElementsAre;

class TransactionTest : public StoreTest {
 protected:
  void SetUp() override {
    OpenLibrary();
    for (int id : {1, 2, 3}) ASSERT_EQ(AddMacro(store, id, "m" + std::to_string(id)), kNoError);
    for (int id : {4, 6}) ASSERT_EQ(AddKind(store, id, "e" + std::to_string(id), "k" + std::to_string(id)), kNoError);
    for (auto [m, k] : {std::pair{1, 6}, {2, 4}, {2, 6}, {2, 7}, {3, 4}}) ASSERT_EQ(AddLink(store, m, k), kNoError);
    ASSERT_EQ(store.CloseFile(File::MacroKind), kNoError);  // the transactions take it themselves
  }
  void SelectMacro(int id) {
    store.Macro().id = id;
    ASSERT_EQ(store.GetByKey(Key::McrIdKey), kNoError);
  }
  std::vector<std::string> LinksNow() {
    EXPECT_EQ(store.OpenFile(File::MacroKind), kNoError);
    auto links = Links(store);
    store.CloseFile(File::MacroKind);
    return links;
  }
};

TEST_F(TransactionTest, DeletingAMacroTakesExactlyItsLinks) {
  SelectMacro(2);
  EXPECT_EQ(DeleteMacroWithLinks(session), 0);
  EXPECT_THAT(MacroNames(store), ElementsAre("m1", "m3"));
  EXPECT_THAT(LinksNow(), ElementsAre("1:6", "3:4"));
  EXPECT_EQ(session.files.UseCount(File::MacroKind), 0);
  EXPECT_FALSE(store.IsOpen(File::MacroKind));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TransactionTest, DeletingAMacroWithoutLinks) {
  ASSERT_EQ(AddMacro(store, 9, "lonely"), kNoError);
  EXPECT_EQ(DeleteMacroWithLinks(session), 0);
  EXPECT_EQ(store.RecordCount(File::Macro), 3);
  EXPECT_EQ(LinksNow().size(), 5u);
}

TEST_F(TransactionTest, DeletingAKindTakesAllLinksToIt) {
  store.Kind().id = 4;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), kNoError);
  EXPECT_EQ(DeleteKindWithLinks(session), 0);
  EXPECT_THAT(LinksNow(), ElementsAre("1:6", "2:6", "2:7"));
  EXPECT_EQ(store.RecordCount(File::Kind), 1);
}

TEST_F(TransactionTest, AFailedLinkDeleteRollsEverythingBack) {
  RawFile(PathOf(File::MacroKind))
      .Exec("CREATE TRIGGER no_delete BEFORE DELETE ON rec WHEN old.KINDID = 6 BEGIN SELECT RAISE(ABORT, 'held'); END");
  SelectMacro(2);
  EXPECT_EQ(DeleteMacroWithLinks(session), 1);
  EXPECT_EQ(LinksNow().size(), 5u) << "the first link is back";
  EXPECT_EQ(store.RecordCount(File::Macro), 3);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Delete Operation Error");
  EXPECT_EQ(box.shown[0].text,
            "An error (held (" + std::to_string(SQLITE_CONSTRAINT_TRIGGER) +
                ")) was experienced when attempting to delete a record from the file MacroKind.");
  EXPECT_EQ(session.files.UseCount(File::MacroKind), 0);
}

// Another process deleted the macro (its links may have been written again late): the links of
// its identifier go; but when another macro holds that identifier by now, nothing goes.
TEST_F(TransactionTest, AMacroGoneFromItsPositionTakesOnlyTheLinksOfAnIdentifierNoOneHolds) {
  const auto deleteElsewhere = [this](bool renumber) {
    Store other(dir.path());
    ASSERT_EQ(other.OpenFile(File::Macro), kNoError);
    other.Macro().id = 2;
    ASSERT_EQ(other.GetByKey(Key::McrIdKey), kNoError);
    ASSERT_EQ(other.DeleteRecord(File::Macro), kNoError);
    if (renumber) {
      ASSERT_EQ(AddMacro(other, 2, "new m2"), kNoError);
    }
  };
  SelectMacro(2);
  deleteElsewhere(true);
  EXPECT_EQ(DeleteMacroWithLinks(session), 1);
  EXPECT_EQ(LinksNow().size(), 5u);
  EXPECT_EQ(store.RecordCount(File::Macro), 3);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            "Error: (Record Not Found (35)) attempting to access a record from the Macro file.  Returning to "
            "previous window.");

  box.shown.clear();
  SelectMacro(2);
  deleteElsewhere(false);
  EXPECT_EQ(DeleteMacroWithLinks(session), 0);
  EXPECT_THAT(MacroNames(store), ElementsAre("m1", "m3"));
  EXPECT_THAT(LinksNow(), ElementsAre("1:6", "3:4"));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(TransactionTest, ALockHeldLongerThanTwoSecondsCancelsTheDelete) {
  SelectMacro(1);
  RawFile other(PathOf(File::Macro));
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_EQ(DeleteMacroWithLinks(session), 1);
  other.Exec("ROLLBACK");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            "Error: (database is locked (5)) attempting to frame the delete transaction on Macro.  Delete "
            "transaction cancelled.");
  EXPECT_EQ(store.RecordCount(File::Macro), 3);
  EXPECT_EQ(LinksNow().size(), 5u);
}

TEST_F(TransactionTest, ASaveOverAnotherProcessesChangeShowsTheStoredRecordThenOverwrites) {
  SelectMacro(1);
  Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::Macro), kNoError);
  other.Macro().id = 1;
  ASSERT_EQ(other.GetByKey(Key::McrIdKey), kNoError);
  other.Macro().strokes = "theirs";
  ASSERT_EQ(other.PutRecord(File::Macro), kNoError);

  store.Macro().strokes = "mine";
  EXPECT_EQ(SaveMacroChange(session), 2);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Update Operation Error");
  EXPECT_EQ(box.shown[0].text, "This record was changed by another station.");
  EXPECT_EQ(store.Macro().strokes, "theirs");
  store.Macro().strokes = "mine";
  EXPECT_EQ(SaveMacroChange(session), 0);
  ASSERT_EQ(other.GetByKey(Key::McrIdKey), kNoError);
  EXPECT_EQ(other.Macro().strokes, "mine");
  EXPECT_EQ(session.files.UseCount(File::MacroKind), 0);
}

TEST_F(TransactionTest, ASaveThatFailsOtherwiseNamesTheFile) {
  store.Kind().id = 4;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), kNoError);
  store.Kind().extension = "E6";
  EXPECT_EQ(SaveKindChange(session), 1);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            "An error (Creates Duplicate Key (40)) was experienced when attempting to update a record from the "
            "file.  Probable Cause: Kind.");
  store.Kind().extension = "NEW";
  EXPECT_EQ(SaveKindChange(session), 0);
}

}  // namespace
}  // namespace kwimp::store::testing
