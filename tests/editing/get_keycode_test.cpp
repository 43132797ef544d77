// The key-code picker, driven as a user would: what it lists, what it selects, what it types.
#include "editing/get_keycode.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "playback/keys/key_import.h"
#include "playback/stroke/keycode_source.h"
#include "tests/support/temp_dir.h"

namespace kwimp::editing {
namespace {

using store::File;

class GetKeycodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.UseAsProfileDirectory();
    ASSERT_TRUE(session.files.Take(File::KeyStroke));
    const auto source = stroke::ParseKeyCodeSource(
        "F2Key EQUATE(71H)\n  Hidden EQUATE(10H)\nF1Key EQUATE(70H)\naltX EQUATE(458H)\nEnterKey EQUATE(0DH)\n");
    ASSERT_EQ(playback::ImportKeyStrokes(store, source, false).error, "");
    store.KeyStroke() = {};
  }
  void TearDown() override { session.files.Give(File::KeyStroke); }

  // Opens the picker and lets `act` work on it once it is up.
  std::optional<std::string> Pick(const std::function<void(GetKeycodeWindow&)>& act) {
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<GetKeycodeWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      act(*window);
      if (window->isVisible()) window->reject();  // a failed step must not leave it open
    });
    return GetKeycode(session);
  }
  static QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  static void Choose(GetKeycodeWindow& w, const QString& name) {
    const auto found = w.List()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    w.List()->setCurrentItem(found.front());
  }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  store::Session session{store, box, [](int) {}};
};

TEST_F(GetKeycodeTest, ListsNamesInNameOrderWithoutBlankOnes) {
  QStringList rows;
  QString title, cancelText, selectText;
  bool iconed = false;
  Pick([&](GetKeycodeWindow& w) {
    rows = Rows(w.List());
    title = w.windowTitle();
    cancelText = w.CancelButton()->text();
    selectText = w.SelectButton()->text();
    iconed = !w.SelectButton()->icon().isNull();
    // No earlier pick: the first row.
    EXPECT_EQ(w.List()->currentRow(), 0);
  });
  EXPECT_EQ(rows, (QStringList{"ALTX", "ENTERKEY", "F1KEY", "F2KEY"}));
  EXPECT_EQ(title, "Keycodes");
  EXPECT_EQ(cancelText, "Cancel");
  EXPECT_EQ(selectText, "");
  EXPECT_TRUE(iconed);
}

// Each way of choosing gives the name; a reopening selects it again.
TEST_F(GetKeycodeTest, SelectButtonDoubleClickAndEnterChooseTheName) {
  const std::vector<std::pair<const char*, std::function<void(GetKeycodeWindow&)>>> ways = {
      {"select button", [](GetKeycodeWindow& w) { w.SelectButton()->click(); }},
      {"double click",
       [](GetKeycodeWindow& w) {
         QListWidget* list = w.List();
         const QRect row = list->visualItemRect(list->currentItem());
         // A double click is a press, a release and a second press that the system marks double.
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
         QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
       }},
      {"Enter", [](GetKeycodeWindow& w) { QTest::keyClick(w.List(), Qt::Key_Return); }},
  };
  for (const auto& [how, press] : ways) {
    SCOPED_TRACE(how);
    store.KeyStroke() = {};
    EXPECT_EQ(Pick([&](GetKeycodeWindow& w) {
                Choose(w, "F1KEY");
                press(w);
              }),
              "F1KEY");
    int reopened = -1;
    Pick([&](GetKeycodeWindow& w) { reopened = w.List()->currentRow(); });
    EXPECT_EQ(reopened, 2);
  }
}

TEST_F(GetKeycodeTest, CancelChoosesNothing) {
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<GetKeycodeWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    Choose(*w, "F2KEY");
    w->CancelButton()->click();
  });
  EXPECT_EQ(GetKeycode(session), std::nullopt);
}

TEST_F(GetKeycodeTest, TheSelectButtonGivesTheChosenNameOnceThePickerClosed) {
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<GetKeycodeWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    Choose(*w, "F1KEY");
    w->SelectButton()->click();
  });
  EXPECT_EQ(GetKeycode(session), "F1KEY");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The size the user gave it comes back, and the controls follow the window's edges.
TEST_F(GetKeycodeTest, RemembersItsPlacementAndKeepsControlsToTheEdges) {
  QSize designed, grown;
  QRect listBefore, listAfter, cancelBefore, cancelAfter, selectBefore, selectAfter;
  Pick([&](GetKeycodeWindow& w) {
    designed = w.size();
    listBefore = w.List()->geometry();
    cancelBefore = w.CancelButton()->geometry();
    selectBefore = w.SelectButton()->geometry();
    w.resize(designed + QSize(60, 40));
    listAfter = w.List()->geometry();
    cancelAfter = w.CancelButton()->geometry();
    selectAfter = w.SelectButton()->geometry();
    w.reject();
  });
  EXPECT_NE(profile::Read("GetKeycode", "Width", "", profile::kSettingsFile), "");
  EXPECT_EQ(profile::Read("GetKeycode", "Maximize", "", profile::kSettingsFile), "No");
  Pick([&](GetKeycodeWindow& w) {
    grown = w.size();
    EXPECT_EQ(w.minimumSize(), designed);
  });
  EXPECT_NEAR(grown.width(), designed.width() + 60, 4);
  EXPECT_NEAR(grown.height(), designed.height() + 40, 4);
  EXPECT_EQ(listAfter, listBefore.adjusted(0, 0, 60, 40));
  EXPECT_EQ(cancelAfter, cancelBefore.adjusted(0, 40, 60, 40));
  EXPECT_EQ(selectAfter, selectBefore.adjusted(0, 0, 0, 40));
}

}  // namespace
}  // namespace kwimp::editing
