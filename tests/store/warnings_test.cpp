#include <gtest/gtest.h>

#include "store_fixture.h"

namespace kwimp::store::testing {
namespace {

using msgbox::Icon;

struct WarningCase {
  int number;
  const char* text1;
  const char* text2;
  const char* caption;
  const char* text;
  Icon icon;
  int buttons;
  int defaultButton;
};

class CatalogueTest : public StoreTest, public ::testing::WithParamInterface<WarningCase> {};

// The store's current error is 35 ("Record Not Found") for every case.
TEST_P(CatalogueTest, BuildsCaptionTextAndButtons) {
  const WarningCase& c = GetParam();
  OpenLibrary();
  store.Macro().name = "nothing";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kRecordNotFound);
  box.answers = {c.defaultButton};
  const int answer = session.warnings.StandardWarning(c.number, c.text1, c.text2);
  ASSERT_EQ(box.shown.size(), 1u);
  const auto& shown = box.shown[0];
  EXPECT_EQ(shown.caption, c.caption);
  EXPECT_EQ(shown.text, c.text);
  EXPECT_EQ(shown.icon, c.icon);
  EXPECT_EQ(shown.buttons, c.buttons);
  EXPECT_EQ(shown.defaultButton, c.defaultButton);
  EXPECT_EQ(answer, c.defaultButton);
  EXPECT_TRUE(ended.empty());
}

constexpr int kYNC = msgbox::kYes | msgbox::kNo | msgbox::kCancel;

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueTest,
    ::testing::Values(
        WarningCase{14, "", "", "Record Insert Error",
                    "An error was experienced during the update of record.  Error: Record Not Found (35).",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{15, "Macro   ", "", "Update Operation Error",
                    "An error (Record Not Found (35)) was experienced when attempting to update a record from the "
                    "file.  Probable Cause: Macro.",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{16, "", "", "Record Update Error",
                    "An error was experienced changing this record.  Do you want to try to save again?",
                    Icon::kExclamation, kYNC, msgbox::kCancel},
        WarningCase{24, "{2}{E}|x", "two", "Duplicate Key Error",
                    "Adding this record creates a duplicate entry for the key:{2}{E}|x", Icon::kExclamation,
                    msgbox::kOk, msgbox::kOk},
        WarningCase{31, "Put", "Kind", "Process PUT Error",
                    "An error was experienced when making changes to the Kind file.  Error: Record Not Found (35)",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{31, "Delete", "Kind", "Process DELETE Error",
                    "An error was experienced when deleting a record from the Kind file.  Error: Record Not Found "
                    "(35)",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{32, "", "", "Confirm Delete",
                    "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.",
                    Icon::kQuestion, msgbox::kOk | msgbox::kCancel, msgbox::kCancel},
        WarningCase{34, "Delete", "Macro ", "Transaction Framing Error",
                    "Error: (Record Not Found (35)) attempting to frame the delete transaction on Macro.  Delete "
                    "transaction cancelled.",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{35, "MacroKind", "", "Record Retrieval Error",
                    "Error: (Record Not Found (35)) attempting to access a record from the MacroKind file.  "
                    "Returning to previous window.",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk},
        WarningCase{36, "", "", "View Open Error",
                    "Error: (Record Not Found (35)) attempting to open the current VIEW. Filter and Range Limits "
                    "ignored.",
                    Icon::kExclamation, msgbox::kOk, msgbox::kOk}));

TEST_F(StoreTest, MessageFifteenSaysChangedByAnotherStationForCodesZeroAndEightyNine) {
  session.warnings.StandardWarning(15, "Macro");
  EXPECT_EQ(box.shown.back().text, "This record was changed by another station.");
}

TEST_F(StoreTest, ASavedErrorIsShownOnceThenTheCurrentOne) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro}), kNoError);
  ASSERT_EQ(AddMacro(store, 1, "Other"), kDuplicateKey);
  session.warnings.SaveErrorState();
  EXPECT_FALSE(store.InTransaction()) << "saving the state rolls back";
  store.Macro().name = "none";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kRecordNotFound);
  session.warnings.StandardWarning(17, "Macro");
  session.warnings.StandardWarning(17, "Macro");
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].text,
            "An error (Creates Duplicate Key (40)) was experienced when attempting to delete a record from the file "
            "Macro.");
  EXPECT_EQ(box.shown[1].text,
            "An error (Record Not Found (35)) was experienced when attempting to delete a record from the file "
            "Macro.");
}

TEST_F(StoreTest, ALongStoreErrorIsShownWithSqlitesCodeAndCutAtOneHundredFifty) {
  OpenLibrary();
  ASSERT_EQ(AddLink(store, 1, 2), kNoError);
  const std::string reason(200, 'r');
  RawFile(PathOf(File::MacroKind))
      .Exec("CREATE TRIGGER no_delete BEFORE DELETE ON rec BEGIN SELECT RAISE(ABORT, '" + reason + "'); END");
  ASSERT_EQ(store.DeleteRecord(File::MacroKind), kFileSystemError);
  EXPECT_EQ(session.warnings.ErrorDescription(), std::string(150, 'r'));
  store.MacroKind() = {2, 1};
  ASSERT_EQ(store.GetByKey(Key::MacroKindKey), kNoError);
  RawFile(PathOf(File::MacroKind))
      .Exec("DROP TRIGGER no_delete; CREATE TRIGGER no_delete BEFORE DELETE ON rec BEGIN SELECT RAISE(ABORT, "
            "'short'); END");
  ASSERT_EQ(store.DeleteRecord(File::MacroKind), kFileSystemError);
  session.warnings.SaveErrorState();
  EXPECT_EQ(session.warnings.ErrorDescription(), "short (" + std::to_string(store.OwnErrorCode()) + ")");
}

TEST_F(StoreTest, TheHaltAndStopBoxesEndTheProgramThroughTheInjectedFunction) {
  session.warnings.Halt("Disk Error");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Halt");
  EXPECT_EQ(box.shown[0].icon, msgbox::Icon::kError);
  EXPECT_EQ(box.shown[0].buttons, msgbox::kOk);
  EXPECT_EQ(ended, std::vector<int>{1});

  box.answers = {msgbox::kIgnore};
  EXPECT_EQ(session.warnings.Stop("Trouble"), msgbox::kIgnore);
  EXPECT_EQ(ended.size(), 1u) << "Ignore goes back to the caller";
  EXPECT_EQ(box.shown[1].caption, "Stop");
  EXPECT_EQ(box.shown[1].buttons, msgbox::kAbort | msgbox::kIgnore);
  EXPECT_EQ(box.shown[1].defaultButton, msgbox::kAbort);
  session.warnings.Stop("Trouble");
  EXPECT_EQ(ended.size(), 2u) << "Abort is the default and ends";
}

TEST_F(StoreTest, MessagesThatEndShowTheHaltBoxAfterThem) {
  session.warnings.StandardWarning(3, "macro2");
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1].text, "Error Rebuilding Key!");
  box.answers = {msgbox::kYes};
  EXPECT_EQ(session.warnings.StandardWarning(2, "macro2"), msgbox::kYes);
  EXPECT_EQ(box.shown.size(), 3u) << "Yes goes on";
  EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace kwimp::store::testing
