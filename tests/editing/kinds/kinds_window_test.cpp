// The kinds browse and the kind form on Qt's offscreen platform, over the small library.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "editing/kinds/browse_kinds.h"
#include "editing/kinds/update_kind.h"
#include "kinds_fixture.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/profile.h"
#include "tests/support/whole_columns.h"

namespace kwimp::editing::testing {
namespace {

using ::testing::ElementsAre;

class KindsWindowTest : public KindsTest {
 protected:
  void SetUp() override {
    dir.UseAsProfileDirectory();
    KindsTest::SetUp();
  }
  // Does `act` to the kind form once it is up, while the browse waits for it.
  void OnForm(std::function<void(UpdateKind&)> act) {
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<UpdateKind*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      act(*form);
    });
  }
  std::vector<std::string> Listed(const QTreeWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" + list->topLevelItem(i)->text(1).toStdString());
    return out;
  }
  void Choose(BrowseKinds& browse, int row) {
    QTreeWidget* list = browse.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  }
  fake::MemoryClipboard clipboard;
  KindFormServices services{session, box, clipboard};
};

// A blank kind left in the library does not get in the way of a new one.
class BrowseInsertTest : public KindsWindowTest {
  void Extra(store::Store& s) override { ASSERT_EQ(AddKind(s, 8, "", ""), store::kNoError); }
};

TEST_F(BrowseInsertTest, InsertTypesAKindMarksAMacroAndTheBrowseSelectsIt) {
  BrowseKinds browse(session, KindFormOnScreen(services));
  ASSERT_TRUE(browse.Start());
  browse.show();
  EXPECT_EQ(browse.windowTitle(), "Kinds of Kwimps");
  EXPECT_FALSE(browse.ChangeButton()->isEnabled());
  OnForm([](UpdateKind& form) {
    EXPECT_EQ(form.windowTitle(), "Record Will Be Added  (New)");
    EXPECT_EQ(form.Extension()->text(), "");
    QTest::keyClicks(form.Extension(), "EQUX");  // three characters fit
    QTest::keyClicks(form.Description(), "Equates");
    form.Macros()->topLevelItem(1)->setCheckState(0, Qt::Checked);  // Code/LOOP
    form.OkButton()->click();
  });
  browse.InsertButton()->click();
  EXPECT_THAT(Listed(browse.List()),
              ElementsAre("|", "Clarion Source|CLW", "Equates|EQU", "Include File|INC", "Template Wizard|TPW"));
  EXPECT_EQ(browse.List()->currentItem()->text(0), "Equates");
  EXPECT_TRUE(browse.ChangeButton()->isEnabled());  // the row shown selected is the chosen one
  EXPECT_EQ(Kinds().back(), "9:EQU:Equates");
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "1:9", "3:2", "3:4"));
  EXPECT_TRUE(box.shown.empty());
  browse.Finish();
}

TEST_F(KindsWindowTest, InsertThenCancelLeavesNeitherKindNorLinks) {
  const auto before = Kinds();
  store.ClearRecord(File::Kind);
  {
    UpdateKind form(services, settings::kInsertRecord);
    ASSERT_TRUE(form.Start());
    form.show();
    QTest::keyClicks(form.Description(), "Never mind");
    form.Macros()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_THAT(LinksNow(), ElementsAre("1:2", "3:2", "3:4", "3:7"));
    form.CancelButton()->click();
    EXPECT_EQ(form.Finish(), settings::kRequestCancelled);
  }
  EXPECT_EQ(Kinds(), before);
  EXPECT_THAT(LinksNow(), ElementsAre("1:2", "3:2", "3:4"));
}

TEST_F(KindsWindowTest, ADuplicateExtensionNamesItsKeyAndTheFormStaysOpen) {
  store.ClearRecord(File::Kind);
  UpdateKind form(services, settings::kInsertRecord);
  ASSERT_TRUE(form.Start());
  form.show();
  QTest::keyClicks(form.Extension(), "inc");
  QTest::keyClicks(form.Description(), "Another");
  form.OkButton()->click();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Adding this record creates a duplicate entry for the key:KND:ExtKey");
  EXPECT_TRUE(form.isVisible());
  form.Extension()->clear();
  QTest::keyClicks(form.Extension(), "ANO");
  form.OkButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Finish(), settings::kRequestCompleted);
  EXPECT_EQ(Kinds().back(), "7:ANO:Another");
}

TEST_F(KindsWindowTest, TheDisabledFlagIsStoredAndTheBrowseShowsTheKindGreyed) {
  BrowseKinds browse(session, KindFormOnScreen(services));
  ASSERT_TRUE(browse.Start());
  browse.show();
  Choose(browse, 2);  // Template Wizard
  ASSERT_TRUE(browse.ChangeButton()->isEnabled());
  OnForm([](UpdateKind& form) {
    EXPECT_EQ(form.windowTitle(), "Record Will Be Changed  (Template Wizard)");
    EXPECT_FALSE(form.Disabled()->isChecked());
    form.Disabled()->click();
    form.OkButton()->click();
  });
  browse.ChangeButton()->click();
  const QTreeWidgetItem* wizard = browse.List()->topLevelItem(2);
  EXPECT_EQ(wizard->foreground(0).color(), QColor(128, 128, 128));
  EXPECT_EQ(wizard->foreground(1).color(), QColor(128, 128, 128));
  EXPECT_NE(browse.List()->topLevelItem(0)->foreground(0).color(), QColor(128, 128, 128));
  EXPECT_EQ(browse.List()->currentItem(), wizard);  // the description did not change
  browse.Finish();
}

TEST_F(KindsWindowTest, DeleteAsksAndTakesTheKindAndItsLinksWithoutShowingTheForm) {
  BrowseKinds browse(session, KindFormOnScreen(services));
  ASSERT_TRUE(browse.Start());
  browse.show();
  Choose(browse, 0);  // Clarion Source
  box.answers = {msgbox::kOk};
  browse.DeleteButton()->click();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.");
  EXPECT_THAT(Listed(browse.List()), ElementsAre("Include File|INC", "Template Wizard|TPW"));
  EXPECT_THAT(LinksNow(), ElementsAre("3:4"));
  browse.Finish();
}

// The row shown selected is the chosen one, at opening and after the form; the columns and the
// buttons keep out of each other's way at the smallest size and widened.
TEST_F(KindsWindowTest, TheRowShownSelectedCanBeChangedAtOnceAndTheListStaysWhole) {
  ReadKind(4);
  ASSERT_EQ(AddKind(store, 9, "DEF", "Definition Embed Points of the Procedure"), store::kNoError);
  ReadKind(4);  // the kind used last
  BrowseKinds browse(session, KindFormOnScreen(services));
  ASSERT_TRUE(browse.Start());
  browse.show();
  ASSERT_NE(browse.List()->currentItem(), nullptr);
  EXPECT_EQ(browse.List()->currentItem()->text(0), "Include File");
  EXPECT_TRUE(browse.ChangeButton()->isEnabled());
  EXPECT_TRUE(browse.DeleteButton()->isEnabled());
  kwimp::testing::ExpectWholeColumns(browse.List());
  browse.resize(browse.size() + QSize(200, 60));
  kwimp::testing::ExpectWholeColumns(browse.List());
  OnForm([](UpdateKind& form) {
    EXPECT_EQ(form.windowTitle(), "Record Will Be Changed  (Include File)");
    form.CancelButton()->click();
  });
  browse.ChangeButton()->click();
  EXPECT_EQ(browse.List()->currentItem()->text(0), "Include File");
  EXPECT_TRUE(browse.ChangeButton()->isEnabled());
  browse.Finish();
}

TEST_F(KindsWindowTest, BothWindowsReopenWhereTheyWereLeft) {
  const QPoint where(150, 120);
  {
    BrowseKinds browse(session, KindFormOnScreen(services));
    ASSERT_TRUE(browse.Start());
    browse.show();
    browse.move(where);
    browse.resize(browse.size() + QSize(60, 40));
    browse.Finish();
  }
  EXPECT_NE(profile::Read("BrowseKinds", "XPosit", "", profile::kSettingsFile), "");
  EXPECT_EQ(profile::Read("BrowseKinds", "Maximize", "", profile::kSettingsFile), "No");
  BrowseKinds again(session, KindFormOnScreen(services));
  ASSERT_TRUE(again.Start());
  again.show();
  // Dialog units round to a few pixels.
  EXPECT_NEAR(again.pos().x(), where.x(), 8);
  EXPECT_NEAR(again.pos().y(), where.y(), 8);
  EXPECT_GT(again.width(), again.minimumWidth() + 40);
  again.Finish();

  ReadKind(4);
  {
    UpdateKind form(services, settings::kChangeRecord);
    ASSERT_TRUE(form.Start());
    form.show();
    form.move(where);
    form.CancelButton()->click();
    form.Finish();
  }
  EXPECT_NE(profile::Read("UpdateKind", "XPosit", "", profile::kSettingsFile), "");
  UpdateKind form(services, settings::kChangeRecord);
  ASSERT_TRUE(form.Start());
  form.show();
  EXPECT_NEAR(form.pos().x(), where.x(), 8);
  form.Finish();
}

}  // namespace
}  // namespace kwimp::editing::testing
