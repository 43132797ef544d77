// The Options window on Qt's offscreen platform, over a small Kind file and IDE settings files
// in a temporary directory.
#include "options/options_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "editing/kinds/kind_placeholder.h"
#include "options/ide_hooks.h"
#include "options/pages/general_page.h"
#include "options/pages/kinds_page.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_columns.h"

namespace kwimp::options {
namespace {

using store::File;

struct FormCall {
  int request;
  std::string desc;
};

class Options : public ::testing::Test {
 protected:
  Options() {
    dir.UseAsProfileDirectory();
    EXPECT_EQ(store.CreateLibraryFile(File::Kind), store::kNoError);
    EXPECT_EQ(store.OpenFile(File::Kind), store::kNoError);
    AddKind(1, "TXT", "Text", 0);
    AddKind(2, "CLW", "Clarion Source", 0);
    AddKind(3, "INC", "Include", 1);
    store.CloseFile(File::Kind);
    settings.clarion4IniPath = dir.File("CLARION4.INI");
    settings.cw20IniPath = dir.File("CW20.INI");
    std::filesystem::create_directory(dir.path() / "bin");
    kwimp::testing::TempDir::Write(dir.File("bin/KWIMP.EXE"), "MZ");  // the program the IDE's menu starts
  }

  void AddKind(int id, const char* ext, const char* desc, int disabled) {
    store.ClearRecord(File::Kind);
    store.Kind().id = id;
    store.Kind().extension = ext;
    store.Kind().desc = desc;
    store.Kind().disabled = static_cast<std::uint8_t>(disabled);
    ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
  }

  OptionsServices Services(bool reduced = false, const std::string& program = "bin/kwimp") {
    return {session,
            settings,
            [this] { return ideRuns; },
            [this] { ++resets; },
            [this](int request, store::KindRecord& kind) {
              calls.push_back({request, kind.desc});
              if (onForm) onForm(request, kind);
              return settings::kRequestCompleted;
            },
            reduced,
            dir.File(program)};
  }

  std::unique_ptr<OptionsWindow> OpenWindow(bool reduced = false) {
    auto w = std::make_unique<OptionsWindow>(Services(reduced));
    EXPECT_TRUE(w->Open());
    w->show();
    QApplication::setActiveWindow(w.get());  // focus moves only in the active window
    return w;
  }

  std::string Ini(const char* section, const char* key) {
    return profile::Read(section, key, "<missing>", profile::kSettingsFile);
  }

  static QStringList Rows(QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows << list->topLevelItem(i)->text(0);
    return rows;
  }
  static QString Selected(QTreeWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text(0);
  }
  static void Choose(QTreeWidget* list, const QString& desc) {
    list->setCurrentItem(list->findItems(desc, Qt::MatchExactly).value(0));
  }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  store::Session session{store, box, [](int) {}};
  settings::ProcessSettings settings;
  bool ideRuns = false;
  int resets = 0;
  std::vector<FormCall> calls;
  std::function<void(int, store::KindRecord&)> onForm;
};

TEST_F(Options, FieldsAreSavedWhenAccepted) {
  auto w = OpenWindow();
  GeneralPage* g = w->General();
  EXPECT_TRUE(g->MeField()->hasFocus());
  g->MeField()->selectAll();
  QTest::keyClicks(g->MeField(), "Ann Lee");
  EXPECT_EQ(Ini("Identification", "Me"), "") << "written before it was accepted";
  QTest::keyClick(g->MeField(), Qt::Key_Return);
  EXPECT_EQ(Ini("Identification", "Me"), "Ann Lee");
  EXPECT_EQ(settings.me, "Ann Lee");

  // Leaving a changed field accepts it; leaving an unchanged one writes nothing.
  g->PrefixField()->setFocus();
  QTest::keyClicks(g->PrefixField(), "{HomeKey}");
  g->SuffixField()->setFocus();
  EXPECT_EQ(Ini("Modifiers", "Prefix"), "{HomeKey}");
  EXPECT_EQ(settings.prefix, "{HomeKey}");
  g->MeField()->setFocus();
  EXPECT_EQ(Ini("Modifiers", "Suffix"), "<missing>");
}

TEST_F(Options, TheSuffixDefaultIsShownAndUsedWithoutBeingWritten) {
  auto w = OpenWindow();
  EXPECT_EQ(w->General()->SuffixField()->text(), "{WAIT:50}");
  EXPECT_EQ(settings.suffix, "{WAIT:50}");
  w->Finish();
  EXPECT_EQ(Ini("Modifiers", "Suffix"), "<missing>");
}

TEST_F(Options, TheNameComesFromTheClarion4UserNameAndIsWrittenAtOnce) {
  kwimp::testing::TempDir::Write(settings.clarion4IniPath, "[User]\nName=Bob Ray\n");
  auto w = OpenWindow();
  EXPECT_EQ(w->General()->MeField()->text(), "Bob Ray");
  EXPECT_EQ(Ini("Identification", "Me"), "Bob Ray");
}

TEST_F(Options, SlashXLeavesOnlyExitAndHidesTheKindsTab) {
  auto full = OpenWindow();
  EXPECT_TRUE(full->CloseButton()->isVisible());
  EXPECT_TRUE(full->Tabs()->isTabVisible(1));
  full->Finish();
  auto reduced = OpenWindow(true);
  EXPECT_FALSE(reduced->CloseButton()->isVisible());
  EXPECT_TRUE(reduced->ExitButton()->isVisible());
  EXPECT_FALSE(reduced->Tabs()->isTabVisible(reduced->Tabs()->indexOf(reduced->Kinds())));
  EXPECT_TRUE(reduced->Tabs()->isTabVisible(0));
}

TEST_F(Options, TheKindsListIsSortedAndGreysDisabledKindsAlsoWhenSelected) {
  auto w = OpenWindow();
  w->Tabs()->setCurrentWidget(w->Kinds());
  QTreeWidget* list = w->Kinds()->List();
  ASSERT_EQ(Rows(list), (QStringList{"Clarion Source", "Include", "Text"}));
  EXPECT_EQ(list->topLevelItem(1)->text(1), "INC");
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(list->topLevelItem(1)->foreground(c).color(), kDisabledKindColour);
    EXPECT_NE(list->topLevelItem(0)->foreground(c).color(), kDisabledKindColour);
  }
  // The selection bar of the disabled kind is drawn grey, that of another kind is not.
  const auto barColour = [&](int row) {
    list->setCurrentItem(list->topLevelItem(row));
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    return list->viewport()->grab().toImage().pixelColor(r.right() - 2, r.center().y());
  };
  EXPECT_EQ(barColour(1), kDisabledKindColour);
  EXPECT_NE(barColour(0), kDisabledKindColour);
}

TEST_F(Options, TheKindsListShowsWholeDescriptionsBesideTheExtensions) {
  store.OpenFile(File::Kind);
  AddKind(4, "DEF", "Definition Embed Points of the Procedure", 0);
  store::KindRecord leftOver;  // by an insert form that never closed
  leftOver.id = 5;
  editing::StampPlaceholder(leftOver);
  AddKind(5, leftOver.extension.c_str(), leftOver.desc.c_str(), 0);
  store.CloseFile(File::Kind);
  auto w = OpenWindow();
  w->Tabs()->setCurrentWidget(w->Kinds());
  kwimp::testing::ExpectWholeColumns(w->Kinds()->List());
  EXPECT_EQ(Rows(w->Kinds()->List()).back(), "(unsaved new kind 5)");
}

TEST_F(Options, InsertChangeAndDeleteGoThroughTheKindForm) {
  auto w = OpenWindow();
  KindsPage* k = w->Kinds();
  EXPECT_FALSE(k->ChangeButton()->isEnabled());
  Choose(k->List(), "Text");
  ASSERT_TRUE(k->ChangeButton()->isEnabled());

  // Insert starts from a blank kind; the new kind's row is selected afterwards.
  onForm = [this](int request, store::KindRecord& kind) {
    if (request != settings::kInsertRecord) return;
    kind.id = 9;
    kind.extension = "TPL";
    kind.desc = "Template";
    ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
  };
  k->InsertButton()->click();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request, settings::kInsertRecord);
  EXPECT_EQ(calls[0].desc, "");
  EXPECT_EQ(Rows(k->List()), (QStringList{"Clarion Source", "Include", "Template", "Text"}));
  EXPECT_EQ(Selected(k->List()), "Template");
  EXPECT_TRUE(k->ChangeButton()->isEnabled());  // the row shown selected is the chosen one

  // Change reads the chosen kind; a changed description leaves no row selected.
  onForm = [this](int, store::KindRecord& kind) {
    kind.desc = "Clarion Code";
    ASSERT_EQ(store.PutRecord(File::Kind), store::kNoError);
  };
  Choose(k->List(), "Clarion Source");
  k->ChangeButton()->click();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].request, settings::kChangeRecord);
  EXPECT_EQ(calls[1].desc, "Clarion Source");
  EXPECT_EQ(Selected(k->List()), "");
  EXPECT_FALSE(k->ChangeButton()->isEnabled());

  // Delete, cancelled by the form: the row stays selected.
  onForm = nullptr;
  Choose(k->List(), "Include");
  k->DeleteButton()->click();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].request, settings::kDeleteRecord);
  EXPECT_EQ(calls[2].desc, "Include");
  EXPECT_EQ(Selected(k->List()), "Include");
  EXPECT_TRUE(k->DeleteButton()->isEnabled());
}

TEST_F(Options, HookBoxesFollowTheFilesAndLockWhileAnIdeRuns) {
  kwimp::testing::TempDir::Write(settings.cw20IniPath, "[User Applications]\nKWIMP=/x\\KWIMP.EXE /x\n");
  auto w = OpenWindow();
  GeneralPage* g = w->General();
  EXPECT_TRUE(g->Cw20HookBox()->isChecked());
  EXPECT_FALSE(g->C4HookBox()->isChecked());
  g->C4HookBox()->click();
  EXPECT_TRUE(g->C4HookBox()->isChecked());
  EXPECT_TRUE(HookPresent(settings.clarion4IniPath));
  EXPECT_EQ(profile::Read(kApplicationsSection, kApplicationKey, "", settings.clarion4IniPath),
            MakeHookEntry(dir.File("bin/kwimp"), std::filesystem::current_path().string()).commandLine);
  g->Cw20HookBox()->click();
  EXPECT_FALSE(g->Cw20HookBox()->isChecked());
  EXPECT_FALSE(HookPresent(settings.cw20IniPath));

  EXPECT_TRUE(g->IdeNote()->isHidden());
  ideRuns = true;
  w->CheckIdeRunning();
  EXPECT_FALSE(g->C4HookBox()->isEnabled());
  EXPECT_FALSE(g->Cw20HookBox()->isEnabled());
  EXPECT_FALSE(g->IdeNote()->isHidden());
  ideRuns = false;
  w->CheckIdeRunning();
  EXPECT_TRUE(g->Cw20HookBox()->isEnabled());
  EXPECT_TRUE(g->IdeNote()->isHidden());
}

#ifndef _WIN32
// No Windows program for the IDE's menu to start (on Windows the running one is it): no entry
// could work, and the note says why.
TEST_F(Options, WithoutAWindowsProgramTheHookBoxesStayLockedWithANote) {
  auto w = std::make_unique<OptionsWindow>(Services(false, "elsewhere/kwimp"));
  ASSERT_TRUE(w->Open());
  GeneralPage* g = w->General();
  EXPECT_FALSE(g->C4HookBox()->isEnabled());
  EXPECT_FALSE(g->Cw20HookBox()->isEnabled());
  EXPECT_FALSE(g->ProgramNote()->isHidden());
  EXPECT_TRUE(g->ProgramNote()->text().contains("needs the Windows program"));
  ideRuns = true;
  w->CheckIdeRunning();
  ideRuns = false;
  w->CheckIdeRunning();
  EXPECT_FALSE(g->Cw20HookBox()->isEnabled()) << "no IDE running does not unlock them";
}
#endif

TEST_F(Options, AnIdeRunningAtOpeningLocksTheBoxesBeforeTheUserActs) {
  ideRuns = true;
  auto w = OpenWindow();
  EXPECT_FALSE(w->General()->C4HookBox()->isEnabled());
  EXPECT_FALSE(w->General()->IdeNote()->isHidden());
}

// Runs the window modally and presses `button` (by text) once it is up.
bool RunAndPress(const OptionsServices& services, const QString& button) {
  QTimer::singleShot(0, [button] {
    auto* w = qobject_cast<OptionsWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    (button == "Exit" ? w->ExitButton() : w->CloseButton())->click();
  });
  return RunOptions(services);
}

TEST_F(Options, CloseAndExitShowTheHiddenWindowAgainAndGiveBackTheKindFile) {
  QWidget palette;
  palette.show();
  QApplication::setActiveWindow(&palette);
  bool hiddenWhileOpen = false;
  QTimer::singleShot(0, [&] { hiddenWhileOpen = palette.isHidden(); });
  EXPECT_FALSE(RunAndPress(Services(), "Close"));
  EXPECT_TRUE(hiddenWhileOpen);
  EXPECT_TRUE(palette.isVisible());
  EXPECT_EQ(session.files.UseCount(File::Kind), 0);
  EXPECT_EQ(settings.responseCode, settings::kRequestCancelled);
  EXPECT_TRUE(RunAndPress(Services(), "Exit"));
}

TEST_F(Options, ResetWindowPositionsRunsOnlyFromItsFirstItem) {
  auto w = OpenWindow();
  const auto pick = [&](int downs) {
    QTimer::singleShot(0, [downs] {
      QWidget* menu = QApplication::activePopupWidget();
      ASSERT_NE(menu, nullptr);
      for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    w->General()->ResetButton()->click();
  };
  pick(2);  // "Cancel Reset"
  EXPECT_EQ(resets, 0);
  pick(1);
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace kwimp::options
