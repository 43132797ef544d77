// The macro form on Qt's offscreen platform, over a small library in a temporary directory.
#include "editing/update_macro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "editing/parms_in.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "store/errors.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace kwimp::editing {
namespace {

using store::File;
using store::Key;
using Links = std::set<std::pair<int, int>>;  // (kind, macro)

constexpr char kDuplicateName[] = "Adding this record creates a duplicate entry for the key:MCR:KeyName";

// The scripted box, with a look at each request before it is answered.
class WatchedBox final : public msgbox::MessageBox {
 public:
  explicit WatchedBox(fake::ScriptedMessageBox& box) : box_(box) {}
  int Show(const msgbox::Request& request) override {
    if (onShow) onShow(request);
    return box_.Show(request);
  }
  std::function<void(const msgbox::Request&)> onShow;

 private:
  fake::ScriptedMessageBox& box_;
};

class MacroForm : public ::testing::Test {
 protected:
  MacroForm() {
    dir.UseAsProfileDirectory();
    for (File f : {File::Kind, File::Macro, File::MacroKind}) EXPECT_EQ(store.CreateLibraryFile(f), store::kNoError);
    Open();
    AddKind(1, "CLW", "Clarion Source");
    AddKind(2, "TXT", "Text");
    AddMacro(1, "Code/LOOP", "LOOP\r\nEND");
    AddMacro(2, "Code/CASE", "");
    store.MacroKind() = {1, 1};
    store.AddRecord(File::MacroKind);
    Close();
    Hold();
  }

  // The main window holds the files while its forms run.
  void Open() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) store.OpenFile(f);
  }
  void Close() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) store.CloseFile(f);
  }
  void Hold() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) session.files.Take(f);
  }
  ~MacroForm() override {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) session.files.Give(f);
  }

  void AddKind(int id, const char* ext, const char* desc) {
    store.ClearRecord(File::Kind);
    store.Kind() = {};
    store.Kind().id = id;
    store.Kind().extension = ext;
    store.Kind().desc = desc;
    ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
  }
  void AddMacro(int id, const char* name, const char* strokes) {
    store.ClearRecord(File::Macro);
    store.Macro().id = id;
    store.Macro().name = name;
    store.Macro().strokes = strokes;
    ASSERT_EQ(store.AddRecord(File::Macro), store::kNoError);
  }

  // The stored macros by identifier, and the links, as another connection reads them.
  std::map<int, store::MacroRecord> Macros() {
    store::Store probe(dir.path());
    probe.OpenFile(File::Macro);
    std::map<int, store::MacroRecord> all;
    probe.SetToFile(File::Macro);
    while (probe.ReadNext(File::Macro) == store::kNoError) all[probe.Macro().id] = probe.Macro();
    probe.CloseFile(File::Macro);
    return all;
  }
  Links StoredLinks() {
    store::Store probe(dir.path());
    probe.OpenFile(File::MacroKind);
    Links all;
    probe.SetToFile(File::MacroKind);
    while (probe.ReadNext(File::MacroKind) == store::kNoError) all.insert({probe.MacroKind().kindId, probe.MacroKind().macroId});
    probe.CloseFile(File::MacroKind);
    return all;
  }

  // The Macro buffer as the main window leaves it before a change or a delete.
  void Select(const char* name) {
    store.Macro().name = name;
    ASSERT_EQ(store.GetByKey(Key::McrKeyName), store::kNoError);
  }
  void Prefill(const char* name) {
    store.ClearRecord(File::Macro);
    store.Macro().name = name;
  }

  // A second process rewrites a macro's description; its exit code, 0 when it did.
  int DescribeInAnotherProcess(const char* name, const char* desc) {
    kwimp::testing::Child other([&](kwimp::testing::Child&) {
      store::Store theirs(dir.path());
      theirs.OpenFile(File::Macro);
      theirs.Macro().name = name;
      if (theirs.GetByKey(Key::McrKeyName) != store::kNoError) return 1;
      theirs.Macro().desc = desc;
      return theirs.PutRecord(File::Macro) == store::kNoError ? 0 : 2;
    });
    return other.ExitCode();
  }

  UpdateMacroServices Services() {
    return {session, watched, evaluator, AskParameters,
            [this](QWidget*) { return pickedKey; }};
  }

  // Runs the form with `script` acting as the user while its window is up; returns the response.
  int Run(int request, const std::function<void(UpdateMacroWindow&)>& script) {
    UpdateMacroWindow form(request, Services());
    shown = false;
    QTimer::singleShot(0, &form, [&] {
      shown = true;
      script(form);
    });
    return form.Run();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& r : box.shown) t.push_back(r.text);
    return t;
  }
  static void Mark(UpdateMacroWindow& form, int row, bool marked) { form.KindsList()->item(row)->setSelected(marked); }
  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  std::string SavedTab() { return profile::Read("UpdateMacro", "?Sheet1", "", profile::kSettingsFile); }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  WatchedBox watched{box};
  expr::Evaluator evaluator;
  store::Session session{store, watched, [](int) {}};
  std::optional<std::string> pickedKey;
  bool shown = false;
};

TEST_F(MacroForm, InsertThenCancelLeavesNeitherMacroNorLinksAndTheNextInsertReusesTheId) {
  for (int round = 0; round < 2; ++round) {
    Prefill("");
    const int response = Run(app::kInsertRecord, [&](UpdateMacroWindow& form) {
      EXPECT_EQ(form.windowTitle(), "Record Will Be Added  (New)");
      EXPECT_EQ(store.Macro().id, 3);
      Mark(form, 1, true);
      EXPECT_EQ(StoredLinks(), (Links{{1, 1}, {2, 3}}));
      Type(form.NameField(), "New/One");
      form.CancelButton()->click();
    });
    EXPECT_EQ(response, app::kRequestCancelled);
    EXPECT_EQ(Macros().count(3), 0u) << round;
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
  }
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MacroForm, DuplicateNameIsReportedAndASecondOkAfterRenamingSaves) {
  Prefill("Code/");
  const int response = Run(app::kInsertRecord, [&](UpdateMacroWindow& form) {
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
  EXPECT_EQ(response, app::kRequestCompleted);
  const auto macros = Macros();
  ASSERT_EQ(macros.count(3), 1u);
  EXPECT_EQ(macros.at(3).name, "Code/LOOP2");
  // Line breaks are stored as CR LF whatever the editor holds.
  EXPECT_EQ(macros.at(3).strokes, "LOOP\r\nEND");
}

TEST_F(MacroForm, APrefilledNameAlreadyTakenGivesUpNumberingWithWarning25) {
  AddMacro(3, "Code/", "");
  Prefill("Code/");  // macro 3 has exactly this name
  EXPECT_EQ(Run(app::kInsertRecord, [](UpdateMacroWindow&) {}), app::kRequestCancelled);
  EXPECT_FALSE(shown);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Auto Increment Error");
  EXPECT_EQ(Macros().size(), 3u);
  EXPECT_EQ(SavedTab(), "21");
}

TEST_F(MacroForm, ChangeWithoutEditsWritesNothing) {
  Select("Code/LOOP");
  // Another process rewrites the macro meanwhile: a write of the form would now conflict.
  const int response = Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(form.windowTitle(), "Record Will Be Changed  (Code/LOOP)");
    EXPECT_EQ(form.StrokeText()->toPlainText(), "LOOP\nEND");
    EXPECT_EQ(DescribeInAnotherProcess("Code/LOOP", "changed elsewhere"), 0);
    form.OkButton()->click();
  });
  EXPECT_EQ(response, app::kRequestCompleted);
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(Macros().at(1).desc, "changed elsewhere");
}

TEST_F(MacroForm, ChangeConflictingWithAnotherProcessShowsTheStoredValues) {
  Select("Code/LOOP");
  const int response = Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.DescText()->setFocus();
    QTest::keyClicks(form.DescText(), "mine");
    ASSERT_EQ(DescribeInAnotherProcess("Code/LOOP", "theirs"), 0);
    form.OkButton()->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"This record was changed by another station."});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.DescText()->toPlainText(), "theirs");
    EXPECT_EQ(form.focusWidget(), form.NameField());
    form.CancelButton()->click();
  });
  EXPECT_EQ(response, app::kRequestCancelled);
  EXPECT_EQ(Macros().at(1).desc, "theirs");
}

TEST_F(MacroForm, TestIsOfferedForLabelsWithShownStrokesAndLeavesTheFormsValues) {
  Select("Code/LOOP");
  Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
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
    Run(app::kChangeRecord, [&, row = row](UpdateMacroWindow& form) {
      ASSERT_EQ(form.KindsList()->count(), 2);
      EXPECT_EQ(form.KindsList()->item(0)->text(), "Clarion Source");
      EXPECT_TRUE(form.KindsList()->item(0)->isSelected());
      EXPECT_FALSE(form.KindsList()->item(1)->isSelected());
      EXPECT_EQ(form.KindsList()->currentRow(), row) << previous;
      form.CancelButton()->click();
    });
  }
}

TEST_F(MacroForm, ALinkMarkedDuringAChangeSurvivesCancel) {
  Select("Code/LOOP");
  const int response = Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
    Mark(form, 1, true);
    Mark(form, 0, false);
    form.CancelButton()->click();
  });
  EXPECT_EQ(response, app::kRequestCancelled);
  EXPECT_EQ(StoredLinks(), (Links{{2, 1}}));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MacroForm, ALinkThatCannotBeWrittenIsReportedInTwoBoxes) {
  Select("Code/CASE");
  Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
    // Another process links the kind first: the form's add is a duplicate.
    kwimp::testing::Child other([&](kwimp::testing::Child&) {
      store::Store mine(dir.path());
      mine.OpenFile(File::MacroKind);
      mine.MacroKind() = {2, 2};
      return mine.AddRecord(File::MacroKind) == store::kNoError ? 0 : 1;
    });
    ASSERT_EQ(other.ExitCode(), 0);
    Mark(form, 1, true);
    form.CancelButton()->click();
  });
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].caption, "Error");
  EXPECT_EQ(box.shown[0].text.rfind("Marking Add Error 40: ", 0), 0u) << box.shown[0].text;
  EXPECT_EQ(box.shown[1].text, "Kind id:2  Macro Id:2");
  EXPECT_EQ(box.shown[1].caption, "");
}

TEST_F(MacroForm, TheTabIsRememberedAndADeleteRequestLeavesDesc) {
  Select("Code/LOOP");
  Run(app::kChangeRecord, [](UpdateMacroWindow& form) {
    EXPECT_EQ(form.Sheet()->currentIndex(), 0);
    form.Sheet()->setCurrentIndex(2);
    form.CancelButton()->click();
  });
  EXPECT_EQ(SavedTab(), "25");
  Run(app::kChangeRecord, [](UpdateMacroWindow& form) {
    EXPECT_EQ(form.Sheet()->currentIndex(), 2);
    form.CancelButton()->click();
  });
  EXPECT_TRUE(shown);
  box.answers = {msgbox::kCancel};
  EXPECT_EQ(Run(app::kDeleteRecord, [](UpdateMacroWindow&) {}), app::kRequestCancelled);
  EXPECT_FALSE(shown);
  EXPECT_EQ(SavedTab(), "21");
  EXPECT_NE(kwimp::testing::TempDir::Read(dir.File("kwimp.ini")).find("[UpdateMacro]"), std::string::npos);
}

TEST_F(MacroForm, DeleteAfterConfirmationRemovesTheMacroAndItsLinks) {
  Select("Code/LOOP");
  box.answers = {msgbox::kOk};
  EXPECT_EQ(Run(app::kDeleteRecord, [](UpdateMacroWindow&) {}), app::kRequestCompleted);
  EXPECT_EQ(box.shown.at(0).caption, "Confirm Delete");
  EXPECT_EQ(Macros().count(1), 0u);
  EXPECT_TRUE(StoredLinks().empty());
}

// Another process holds the library's write lock through the first attempt; the user's "&Yes"
// on the failure's question tries again once the lock is gone.
TEST_F(MacroForm, AFailedDeleteOrChangeIsTriedAgainOnYes) {
  struct Case {
    int request;
    int question;  // the catalogue message that offers another attempt
    std::deque<int> answers;
  };
  const std::vector<Case> cases{{app::kDeleteRecord, 18, {msgbox::kOk, msgbox::kOk, msgbox::kYes}},
                                {app::kChangeRecord, 16, {msgbox::kOk, msgbox::kYes}}};
  for (const Case& c : cases) {
    Select("Code/LOOP");
    box.shown.clear();
    box.answers = c.answers;
    kwimp::testing::Child locker([&](kwimp::testing::Child& self) {
      store::Store theirs(dir.path());
      for (File f : {File::Macro, File::MacroKind}) theirs.OpenFile(f);
      if (theirs.BeginTransaction(1, {File::Macro, File::MacroKind}) != store::kNoError) return 1;
      self.Tell('l');
      if (!self.Next(std::chrono::seconds(30))) return 2;
      theirs.Rollback();
      self.Tell('r');
      return 0;
    });
    ASSERT_EQ(locker.Next(std::chrono::seconds(10)), 'l');
    std::string question;
    watched.onShow = [&](const msgbox::Request& r) {
      if (!r.caption.starts_with("Record Update Error")) return;
      question = r.caption;
      locker.Tell('g');
      EXPECT_EQ(locker.Next(std::chrono::seconds(10)), 'r');
    };
    const int response = Run(c.request, [&](UpdateMacroWindow& form) {
      form.DescText()->setFocus();
      QTest::keyClicks(form.DescText(), " edited");
      form.OkButton()->click();
    });
    watched.onShow = nullptr;
    EXPECT_EQ(locker.ExitCode(), 0);
    EXPECT_EQ(response, app::kRequestCompleted) << c.question;
    EXPECT_EQ(question, "Record Update Error") << c.question;
    ASSERT_GE(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[box.shown.size() - 2].caption, "Transaction Framing Error") << c.question;
    if (c.request == app::kDeleteRecord) {
      EXPECT_EQ(Macros().count(1), 0u);
    } else {
      EXPECT_EQ(Macros().at(1).desc, " edited");
    }
    if (c.request == app::kDeleteRecord) AddMacro(1, "Code/LOOP", "LOOP\r\nEND");
  }
}

TEST_F(MacroForm, ARightClickInTheStrokesTypesThePickedKeyAtTheCaret) {
  Select("Code/LOOP");
  pickedKey = "F1KEY";
  Run(app::kChangeRecord, [&](UpdateMacroWindow& form) {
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
  const auto answer = UpdateMacro({app::kDeleteRecord, record}, Services(), nullptr);
  EXPECT_EQ(answer.response, app::kRequestCompleted);
  EXPECT_EQ(answer.record.name, "Code/LOOP");

  app::Settings().requestCode = app::kDeleteRecord;
  Select("Code/CASE");
  box.answers = {msgbox::kCancel};
  RunUpdateMacro(Services(), nullptr);
  EXPECT_EQ(app::Settings().responseCode, app::kRequestCancelled);
  EXPECT_EQ(Macros().count(2), 1u);
}

}  // namespace
}  // namespace kwimp::editing
