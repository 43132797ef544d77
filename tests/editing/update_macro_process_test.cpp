// The macro form against changes and locks by another process (POSIX only: that process is a
// fork).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <deque>

#include "tests/editing/update_macro_fixture.h"
#include "tests/support/child_process.h"

namespace kwimp::editing::testing {
namespace {

// A second process rewrites a macro's description; its exit code, 0 when it did.
int DescribeInAnotherProcess(const kwimp::testing::TempDir& dir, const char* name, const char* desc) {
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

// A second process deletes a macro record and its links, and may link a kind to its identifier
// afterwards, as an older copy's open form would; its exit code, 0 when it did.
int DeleteInAnotherProcess(const kwimp::testing::TempDir& dir, std::int32_t id, int lateLinkKind = 0) {
  kwimp::testing::Child other([&](kwimp::testing::Child&) {
    store::Store theirs(dir.path());
    for (File f : {File::Macro, File::MacroKind}) theirs.OpenFile(f);
    theirs.Macro().id = id;
    if (theirs.GetByKey(Key::McrIdKey) != store::kNoError) return 1;
    for (int kind : {1, 2}) {
      theirs.MacroKind() = {kind, id};
      if (theirs.GetByKey(Key::MacroKindKey) == store::kNoError) theirs.DeleteRecord(File::MacroKind);
    }
    if (theirs.DeleteRecord(File::Macro) != store::kNoError) return 2;
    theirs.MacroKind() = {lateLinkKind, id};
    return lateLinkKind == 0 || theirs.AddRecord(File::MacroKind) == store::kNoError ? 0 : 3;
  });
  return other.ExitCode();
}

// The form's macro is gone: ticking a kind links nothing, so a new macro that gets the same
// identifier starts without kinds.
TEST_F(MacroForm, ATickForAMacroDeletedElsewhereIsRefusedAndItsIdentifierComesBackWithoutKinds) {
  Select("Code/CASE");  // 2
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(DeleteInAnotherProcess(dir, 2), 0);
    Mark(form, 1, true);  // "Text"
    EXPECT_FALSE(Ticked(form, 1));
    form.CancelButton()->click();
  });
  EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].text.rfind("Marking Add Error 35: Record Not Found /macro2", 0), 0u) << box.shown[0].text;
  box.shown.clear();
  Prefill("");
  Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(store.Macro().id, 2);
    EXPECT_FALSE(Ticked(form, 1));
    form.CancelButton()->click();
  });
  EXPECT_TRUE(box.shown.empty());
}

// An insert another process deleted, and linked again late: giving the form up takes every link
// of its identifier away, and shows nothing.
TEST_F(MacroForm, GivingUpAnInsertDeletedElsewhereTakesItsLateLinksAway) {
  Prefill("");
  Run(settings::kInsertRecord, [&](UpdateMacroWindow& form) {
    Mark(form, 1, true);
    EXPECT_EQ(StoredLinks(), (Links{{1, 1}, {2, 3}}));
    EXPECT_EQ(DeleteInAnotherProcess(dir, 3, 1), 0);
    form.CancelButton()->click();
  });
  EXPECT_EQ(StoredLinks(), (Links{{1, 1}}));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MacroForm, ChangeWithoutEditsWritesNothing) {
  Select("Code/LOOP");
  // Another process rewrites the macro meanwhile: a write of the form would now conflict.
  const int response = Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    EXPECT_EQ(form.windowTitle(), "Record Will Be Changed  (Code/LOOP)");
    EXPECT_EQ(form.StrokeText()->toPlainText(), "LOOP\nEND");
    EXPECT_EQ(DescribeInAnotherProcess(dir, "Code/LOOP", "changed elsewhere"), 0);
    form.OkButton()->click();
  });
  EXPECT_EQ(response, settings::kRequestCompleted);
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(Macros().at(1).desc, "changed elsewhere");
}

TEST_F(MacroForm, ChangeConflictingWithAnotherProcessShowsTheStoredValues) {
  Select("Code/LOOP");
  const int response = Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
    form.DescText()->setFocus();
    QTest::keyClicks(form.DescText(), "mine");
    ASSERT_EQ(DescribeInAnotherProcess(dir, "Code/LOOP", "theirs"), 0);
    form.OkButton()->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{"This record was changed by another station.|Your version is on "
                                                "the clipboard; the form now shows the stored one."});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.DescText()->toPlainText(), "theirs");
    // The user's version, to take back from.
    EXPECT_NE(clipboard.text.find("name = Code/LOOP\n"), std::string::npos) << clipboard.text;
    EXPECT_NE(clipboard.text.find("description <<<\nmine\n>>>"), std::string::npos) << clipboard.text;
    EXPECT_EQ(form.focusWidget(), form.NameField());
    form.CancelButton()->click();
  });
  EXPECT_EQ(response, settings::kRequestCancelled);
  EXPECT_EQ(Macros().at(1).desc, "theirs");
}

TEST_F(MacroForm, ALinkThatCannotBeWrittenIsReportedInTwoBoxes) {
  Select("Code/CASE");
  Run(settings::kChangeRecord, [&](UpdateMacroWindow& form) {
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

TEST_F(MacroForm, AFailedDeleteOrChangeIsTriedAgainOnYes) {
  struct Case {
    int request;
    int question;  // the catalogue message that offers another attempt
    std::deque<int> answers;
  };
  const std::vector<Case> cases{{settings::kDeleteRecord, 18, {msgbox::kOk, msgbox::kOk, msgbox::kYes}},
                                {settings::kChangeRecord, 16, {msgbox::kOk, msgbox::kYes}}};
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
    EXPECT_EQ(response, settings::kRequestCompleted) << c.question;
    EXPECT_EQ(question, "Record Update Error") << c.question;
    ASSERT_GE(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[box.shown.size() - 2].caption, "Transaction Framing Error") << c.question;
    if (c.request == settings::kDeleteRecord) {
      EXPECT_EQ(Macros().count(1), 0u);
    } else {
      EXPECT_EQ(Macros().at(1).desc, " edited");
    }
    if (c.request == settings::kDeleteRecord) AddMacro(1, "Code/LOOP", "LOOP\r\nEND");
  }
}

}  // namespace
}  // namespace kwimp::editing::testing
