// The macro form on the platform's own windows, over a small library in a temporary directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/text.h"
#include "tests/editing/update_macro_fixture.h"
#include "tests/support/whole_columns.h"
#include "ui/qt_text.h"

namespace kwimp::editing::testing {
namespace {

TEST_F(MacroForm, InsertThenCancelLeavesNeitherMacroNorLinksAndTheNextInsertReusesTheId) {
  for (int round = 0; round < 2; ++round) {
    Prefill("");
    const int response = Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
      EXPECT_EQ(form.windowTitle(), "Record Will Be Added  (New)");
      EXPECT_EQ(store.Macro().id, 3);
      Mark(form, 1, true);
      EXPECT_EQ(StoredLinks(), (Links{{1, 1}, {2, 3}}));
      Type(form.NameField(), "New/One");
      form.CancelButton()->click();
    });
    EXPECT_EQ(response, settings::kRequestCancelled);
    EXPECT_EQ(Macros().count(3), 0u) << round;
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
  }
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MacroForm, DuplicateNameIsReportedAndASecondOkAfterRenamingSaves) {
  Prefill("Code/");
  const int response = Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    // The caret stands after the prefilled name.
    EXPECT_EQ(form.NameField()->cursorPosition(), 5);
    QTest::keyClicks(form.NameField(), "LOOP");
    form.OkButton()->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{kDuplicateName});
    EXPECT_TRUE(form.isVisible());
    QTest::keyClicks(form.NameField(), "2");
    form.StrokeText()->setFocus();
    QTest::keyClicks(form.StrokeText(), "LOOP");
    QTest::keyClick(form.StrokeText(), Qt::Key_Return);
    QTest::keyClicks(form.StrokeText(), "END");
    form.OkButton()->click();
  });
  EXPECT_EQ(response, settings::kRequestCompleted);
  const auto macros = Macros();
  ASSERT_EQ(macros.count(3), 1u);
  EXPECT_EQ(macros.at(3).name, "Code/LOOP2");
  // Line breaks are stored as CR LF whatever the editor holds.
  EXPECT_EQ(macros.at(3).strokes, "LOOP\r\nEND");
}

// The macro an insert stores at opening has a name of its own until OK, so neither a name another
// macro has nor one a given-up form left behind blocks the insert.
TEST_F(MacroForm, AnInsertStoresAPlaceholderNameSoNoPrefilledOrLeftOverNameBlocksIt) {
  AddMacro(3, "Code/", "");                  // left by an insert of an earlier version
  AddMacro(4, "(unsaved new macro 4)", "");  // left by one of this version
  Prefill("Code/");
  const int response = Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(form.NameField()->text(), "Code/");
    EXPECT_EQ(store.Macro().id, 5);
    EXPECT_EQ(Macros()[5].name, "(unsaved new macro 5)");
    QTest::keyClicks(form.NameField(), "WHILE");
    form.OkButton()->click();
  });
  EXPECT_EQ(response, settings::kRequestCompleted);
  EXPECT_EQ(Macros()[5].name, "Code/WHILE");
  EXPECT_TRUE(box.shown.empty());
  // A left-over is deleted like any macro.
  Select("(unsaved new macro 4)");
  box.answers = {msgbox::kOk};
  EXPECT_EQ(Run(settings::kDeleteRecord, [](UpdateMacroWindow&) {}), settings::kRequestCompleted);
  EXPECT_EQ(Macros().count(4), 0u);
}

// A link left for the next identifier (by an earlier version, or a crash) ticks nothing in the
// new macro and goes.
TEST_F(MacroForm, ANewMacroStartsWithoutTheLinksLeftForItsIdentifier) {
  store.MacroKind() = {2, 3};
  ASSERT_EQ(store.AddRecord(File::MacroKind), store::kNoError);
  Prefill("");
  Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(store.Macro().id, 3);
    EXPECT_FALSE(Ticked(form, 1));
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
    form.CancelButton()->click();
  });
}

// A name the tree could not show as a row of its own is refused, with the caret put back in it.
TEST_F(MacroForm, OkRefusesANameTheTreeCannotShow) {
  const std::string blank = "The macro needs a name.";
  const std::string emptyBranch = "A macro's name cannot hold an empty branch (\"//\").";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", blank},
      {"   ", blank},
      {"/Files/x", "A macro's name cannot begin with \"/\"."},
      {"Files/", "A macro's name cannot end with \"/\"."},
      {"Files//x", emptyBranch},
      {"Files/  /x", emptyBranch},
      {"(Unsaved New Macro 9)", "Names like \"(unsaved new macro 9)\" are kept for new macros not yet saved."},
  };
  Prefill("");
  Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    for (const auto& [name, message] : cases) {
      box.shown.clear();
      form.NameField()->setText(QString::fromStdString(name));
      form.Sheet()->setCurrentIndex(1);
      form.StrokeText()->setFocus();
      form.OkButton()->click();
      EXPECT_TRUE(form.isVisible()) << name;
      EXPECT_EQ(Texts(), std::vector<std::string>{message}) << name;
      EXPECT_EQ(form.focusWidget(), form.NameField()) << name;
    }
    form.NameField()->setText("Files/x");
    form.OkButton()->click();
  });
  EXPECT_EQ(Macros()[3].name, "Files/x");
  // A change is held to the same rule.
  Select("Code/LOOP");
  box.shown.clear();
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.NameField()->setText("Code/LOOP/");
    form.OkButton()->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"A macro's name cannot end with \"/\"."});
    form.CancelButton()->click();
  });
  EXPECT_EQ(Macros()[1].name, "Code/LOOP");
}

// A text longer than the record holds is cut where it goes in, not on saving: a line end counts
// as two, and what the editor shows is what is stored.
TEST_F(MacroForm, TheTextsHoldNoMoreThanTheRecordAndShowTheCount) {
  std::string pasted;  // 45 lines of 47 characters: 2,203 in the record
  for (int line = 0; line < 45; ++line)
    pasted += (line ? "\n" : "") + std::string(45, 'a' + line % 26) + std::to_string(line % 10) + ".";
  Select("Code/LOOP");
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(form.StrokeCount()->text().toStdString(), "9 of 2000 characters");  // "LOOP", a line end, "END"
    for (auto [box, count] : {std::pair{form.DescText(), form.DescCount()}, {form.StrokeText(), form.StrokeCount()}}) {
      box->setFocus();
      box->selectAll();
      box->insertPlainText(QString::fromStdString(pasted));
      const std::string shown = ui::RecordText(box->toPlainText());
      EXPECT_EQ(text::CharCount(shown), 2000u);
      EXPECT_TRUE(ui::RecordText(QString::fromStdString(pasted)).starts_with(shown));
      EXPECT_EQ(count->text().toStdString(), "2000 of 2000 characters");
      QTest::keyClicks(box, "x");
      EXPECT_TRUE(ui::RecordText(box->toPlainText()) == shown);
      EXPECT_TRUE((box == form.DescText() ? store.Macro().desc : store.Macro().strokes) == shown);
    }
    form.OkButton()->click();
  });
  EXPECT_EQ(text::CharCount(Macros()[1].strokes), 2000u);
}

TEST_F(MacroForm, TestIsOfferedForLabelsWithShownStrokesAndLeavesTheFormsValues) {
  Select("Code/LOOP");
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    EXPECT_FALSE(form.TestButton()->isEnabled());
    form.ShowStrokesBox()->click();
    EXPECT_FALSE(form.TestButton()->isEnabled());
    QTest::keyClicks(form.LabelField(0), "N");
    EXPECT_TRUE(form.TestButton()->isEnabled());
    Type(form.DefaultField(0), "Cust");
    QTimer::singleShot(0, [] {
      auto* prompt = qobject_cast<ParmsIn*>(QApplication::activeModalWidget());
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->Entry(0)->text(), "Cust");
      prompt->Entry(0)->setText("typed in the prompt");
      prompt->OkButton()->click();
    });
    form.TestButton()->click();
    EXPECT_EQ(store.Macro().parm1, "N");
    EXPECT_EQ(store.Macro().default1, "Cust");
    EXPECT_EQ(form.LabelField(0)->text(), "N");
    EXPECT_EQ(form.DefaultField(0)->text(), "Cust");
    // The kind's fields are names for the preview while the form is open.
    EXPECT_TRUE(evaluator.Evaluate("KND:DESC").ok);
    form.CancelButton()->click();
  });
  EXPECT_FALSE(evaluator.Evaluate("KND:DESC").ok);
}

TEST_F(MacroForm, KindsListSelectsTheKindUsedBeforeOnlyWhenLinked) {
  // The kind last read (its description) -> the row selected at opening.
  const std::vector<std::pair<std::string, int>> cases{{"", 0}, {"Clarion Source", 0}, {"Text", -1}};
  for (const auto& [previous, row] : cases) {
    Select("Code/LOOP");
    store.Kind().desc = previous;
    Run(settings::kChangeRecord, [&, row = row](UpdateMacroWindow& form) {
      QTreeWidget* list = form.KindsList();
      ASSERT_EQ(list->topLevelItemCount(), 2);
      EXPECT_EQ(list->topLevelItem(0)->text(0), "Clarion Source");
      EXPECT_TRUE(Ticked(form, 0));
      EXPECT_FALSE(Ticked(form, 1));
      EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), row) << previous;
      form.CancelButton()->click();
    });
  }
}

TEST_F(MacroForm, ALinkMarkedDuringAChangeSurvivesCancel) {
  Select("Code/LOOP");
  const int response = Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    Mark(form, 1, true);
    Mark(form, 0, false);
    form.CancelButton()->click();
  });
  EXPECT_EQ(response, settings::kRequestCancelled);
  EXPECT_EQ(StoredLinks(), (Links{{2, 1}}));
  EXPECT_TRUE(box.shown.empty());
}

// Typing in the list only moves to a row; the tick is Space's (or a click's), one row at a time.
TEST_F(MacroForm, TypingInTheKindsListMovesWithoutTickingAndSpaceToggles) {
  Select("Code/CASE");  // no links yet
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.Sheet()->setCurrentIndex(2);
    QAbstractItemView* list = form.KindsList();
    list->setFocus();
    QTest::keyClicks(list, "t");
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}, {2, 2}}));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
    form.CancelButton()->click();
  });
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MacroForm, TheKindsListShowsItsHeaderAndWholeDescriptions) {
  AddKind(3, "DEF", "Definition Embed Points of the Procedure");
  Select("Code/LOOP");
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.Sheet()->setCurrentIndex(2);
    EXPECT_EQ(form.KindsList()->headerItem()->text(0), "Desc");
    kwimp::testing::ExpectWholeColumns(form.KindsList());
    form.CancelButton()->click();
  });
}

// Another process deleted the kind of a row: one "Stop" box, after which the list is read again
// without the row, and nothing is linked to it.
TEST_F(MacroForm, AKindDeletedElsewhereIsStoppedOnceAndLeavesTheList) {
  Select("Code/LOOP");
  box.answers = {msgbox::kIgnore};
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    {
      store::Store theirs(dir.path());
      theirs.OpenFile(File::Kind);
      theirs.Kind().id = 2;
      EXPECT_EQ(theirs.GetByKey(Key::KndIdKey), store::kNoError);
      EXPECT_EQ(theirs.DeleteRecord(File::Kind), store::kNoError);
    }
    Mark(form, 1, true);  // "Text"
    QApplication::processEvents();
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(form.KindsList(), &focusIn);
    EXPECT_EQ(form.KindsList()->topLevelItemCount(), 1);
    EXPECT_EQ(form.KindsList()->topLevelItem(0)->text(0), "Clarion Source");
    form.CancelButton()->click();
  });
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Stop");
  EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
}

TEST_F(MacroForm, TheTabIsRememberedAndADeleteRequestLeavesDesc) {
  Select("Code/LOOP");
  Run(settings::kChangeRecord, [](UpdateMacroWindow& form) {
    EXPECT_EQ(form.Sheet()->currentIndex(), 0);
    form.Sheet()->setCurrentIndex(2);
    form.CancelButton()->click();
  });
  EXPECT_EQ(SavedTab(), "25");
  Run(settings::kChangeRecord, [](UpdateMacroWindow& form) {
    EXPECT_EQ(form.Sheet()->currentIndex(), 2);
    form.CancelButton()->click();
  });
  EXPECT_TRUE(shown);
  box.answers = {msgbox::kCancel};
  EXPECT_EQ(Run(settings::kDeleteRecord, [](UpdateMacroWindow&) {}), settings::kRequestCancelled);
  EXPECT_FALSE(shown);
  EXPECT_EQ(SavedTab(), "21");
  EXPECT_NE(kwimp::testing::TempDir::Read(dir.File("kwimp.ini")).find("[UpdateMacro]"), std::string::npos);
}

TEST_F(MacroForm, DeleteAfterConfirmationRemovesTheMacroAndItsLinks) {
  Select("Code/LOOP");
  box.answers = {msgbox::kOk};
  EXPECT_EQ(Run(settings::kDeleteRecord, [](UpdateMacroWindow&) {}), settings::kRequestCompleted);
  EXPECT_EQ(box.shown.at(0).caption, "Confirm Delete");
  EXPECT_EQ(Macros().count(1), 0u);
  EXPECT_TRUE(StoredLinks().empty());
}

// Another process holds the library's write lock through the first attempt; the user's "&Yes"
// on the failure's question tries again once the lock is gone.
TEST_F(MacroForm, ARightClickInTheStrokesTypesThePickedKeyAtTheCaret) {
  Select("Code/LOOP");
  pickedKey = "F1KEY";
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.Sheet()->setCurrentIndex(1);
    QPlainTextEdit* strokes = form.StrokeText();
    QTextCursor caret = strokes->textCursor();
    caret.setPosition(4);  // after "LOOP"
    strokes->setTextCursor(caret);
    QTest::mouseClick(strokes->viewport(), Qt::RightButton, {}, QPoint(200, 60));
    QApplication::processEvents();
    EXPECT_EQ(strokes->toPlainText(), "LOOP{F1KEY}\nEND");
    EXPECT_EQ(store.Macro().strokes, "LOOP{F1KEY}\r\nEND");
    form.OkButton()->click();
  });
  EXPECT_EQ(Macros().at(1).strokes, "LOOP{F1KEY}\r\nEND");
}

TEST_F(MacroForm, TheEntryPointReturnsTheResponseAndTheRecordAndLeavesTheProcessWideCode) {
  Select("Code/LOOP");
  store::MacroRecord record = store.Macro();
  box.answers = {msgbox::kOk};
  const auto answer = UpdateMacro({settings::kDeleteRecord, record}, Services(), nullptr);
  EXPECT_EQ(answer.response, settings::kRequestCompleted);
  EXPECT_EQ(answer.record.name, "Code/LOOP");

  settings::Settings().requestCode = settings::kDeleteRecord;
  Select("Code/CASE");
  box.answers = {msgbox::kCancel};
  RunUpdateMacro(Services(), nullptr);
  EXPECT_EQ(settings::Settings().responseCode, settings::kRequestCancelled);
  EXPECT_EQ(Macros().count(2), 1u);
}

}  // namespace
}  // namespace kwimp::editing::testing
