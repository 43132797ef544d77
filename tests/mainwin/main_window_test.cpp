// The palette on Qt's offscreen platform, over a small library and a scripted IDE window.
#include "mainwin/main_window.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "kwimp_version.h"
#include "mainwin/macro_tree_view.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_keyboard.h"
#include "platform/fake/recording_sound.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/fake/scripted_window_system.h"
#include "platform/profile.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

namespace kwimp::mainwin {
namespace {

using store::File;

constexpr char kWaitingLine[] =
    "Kwimp waits for a Clarion IDE editor to come to the front; until then the palette stays minimized.\n";

// How often `line` occurs in `text` (the offscreen platform writes notes of its own).
int Occurrences(const std::string& text, const std::string& line) {
  int n = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

void AddMacroTo(store::Store& store, int id, const char* name, const char* strokes, const char* desc,
                const char* prompt = "") {
  store.ClearRecord(File::Macro);
  store.Macro().id = id;
  store.Macro().parm1 = prompt;
  store.Macro().name = name;
  store.Macro().strokes = strokes;
  store.Macro().desc = desc;
  ASSERT_EQ(store.AddRecord(File::Macro), store::kNoError);
}

class Palette : public ::testing::Test {
 protected:
  // With `ideInFront` false another program is in front when the palette opens; `before` adds
  // to the library and the settings before it opens.
  explicit Palette(bool ideInFront = true, const std::function<void(store::Store&)>& before = {}) {
    dir.UseAsProfileDirectory();
    for (File f : {File::Kind, File::Macro, File::MacroKind}) EXPECT_EQ(store.CreateLibraryFile(f), store::kNoError);
    for (File f : {File::Kind, File::Macro, File::MacroKind}) EXPECT_EQ(store.OpenFile(f), store::kNoError);
    AddKind(2, "CLW", "Clarion Source");
    AddMacro(1, "Code/LOOP", "LOOP\r\nEND", "Counted loop");
    AddMacro(2, "Code/CASE", "CASE x", "");
    AddMacro(3, "Other", "x {Parm1}", "", "Name?");
    store.MacroKind() = {2, 1};
    store.AddRecord(File::MacroKind);
    store.MacroKind() = {2, 3};
    store.AddRecord(File::MacroKind);
    if (before) before(store);
    for (File f : {File::Kind, File::Macro, File::MacroKind}) store.CloseFile(f);
    store.ClearRecord(File::Macro);  // as a new process finds it
    ide = windows.Add(window_system::kNoWindow, "ClaWin_Frame", "Clarion for Windows (APP.APP)");
    windows.Add(ide, "ClaWin0400000_3", "C:\\SRC\\MAIN.CLW");
    windows.foreground = ideInFront ? ide : windows.Add(window_system::kNoWindow, "XTerm", "A terminal");
    seams.updateMacro = [this](QWidget*) {
      requests.push_back(settings::Settings().requestCode);
      formNames.push_back(store.Macro().name);
      if (form) form();
    };
    seams.options = [this] {
      ++optionsRuns;
      if (optionsWindow) optionsWindow();
      return optionsExit;
    };
    seams.parmsIn = [this](const playback::ParmsInFields& fields, const playback::ExpandFn&, QWidget*) {
      if (prompt) prompt(fields);
      return true;
    };
    seams.browseKinds = [this] {
      if (browseKinds) browseKinds();
    };
    main = std::make_unique<Main>(
        MainServices{session, evaluator, windows, keyboard, clipboard, sound, box, keys, [this] { return ideRuns; },
                     seams},
        MainOptions{"/kwimp-test/palette", false});
    ::testing::internal::CaptureStderr();
    main->Open();
    QApplication::processEvents();  // opened: the first tracking pass
    startMessages = ::testing::internal::GetCapturedStderr();
  }

  void AddKind(int id, const char* ext, const char* desc) {
    store.ClearRecord(File::Kind);
    store.Kind().id = id;
    store.Kind().extension = ext;
    store.Kind().desc = desc;
    ASSERT_EQ(store.AddRecord(File::Kind), store::kNoError);
  }
  void AddMacro(int id, const char* name, const char* strokes, const char* desc, const char* prompt = "") {
    AddMacroTo(store, id, name, strokes, desc, prompt);
  }

  // Clicks the row shown as `name` (expanding everything first so it is visible).
  void Click(const char* name, Qt::MouseButton button) {
    if (!main->ExpandAllToggle()->isChecked()) main->ExpandAllToggle()->click();
    MacroTreeView* tree = main->Tree();
    const auto& rows = main->TreeState().rows;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const MacroTreeRow& r) { return r.Name == name; });
    ASSERT_NE(it, rows.end()) << name;
    const QRect rect = tree->visualRect(tree->Model().IndexOfRow(it - rows.begin()));
    QTest::mouseClick(tree->viewport(), button, {}, rect.center());
    // The send is posted, and the send posts the playback notice.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // The tree gets the focus the way a click on it or a closing form gives it.
  void FocusTree() {
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(main->Tree(), &focusIn);
  }

  void ExpectSendChangeDeleteOff() {
    EXPECT_FALSE(main->SendButton()->isEnabled());
    EXPECT_FALSE(main->ChangeButton()->isEnabled());
    EXPECT_FALSE(main->DeleteButton()->isEnabled());
  }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path()};
  fake::ScriptedMessageBox box;
  store::Session session{store, box, [](int) {}};
  expr::Evaluator evaluator;
  fake::ScriptedWindowSystem windows;
  fake::RecordingKeyboard keyboard;
  fake::MemoryClipboard clipboard;
  fake::RecordingSound sound;
  stroke::KeyCodeTable keys;
  WindowSeams seams;
  std::vector<int> requests;
  std::vector<std::string> formNames;  // the macro in the record buffer as each form opened
  std::function<void()> form;          // what the user does in the macro form
  int optionsRuns = 0;
  std::function<void()> optionsWindow;  // what happens while the Options window is open
  bool optionsExit = false;  // the Options window was left through its "Exit"
  std::string startMessages;  // what the palette wrote to standard error while it opened
  bool ideRuns = true;
  std::function<void()> browseKinds;
  std::function<void(const playback::ParmsInFields&)> prompt;  // what the user does in the parameter prompt
  window_system::WindowHandle ide = 0;
  std::unique_ptr<Main> main;
};

TEST_F(Palette, OpensOnTheIdesKindWithItsQualifyingMacros) {
  // Already when it opens, not only at the first tick of its timer.
  EXPECT_EQ(main->windowTitle(), "Kwimp on Clarion Source !");
  EXPECT_EQ(Occurrences(startMessages, kWaitingLine), 0);
  std::vector<std::string> shown;
  for (const auto& r : main->TreeState().rows) shown.push_back(r.Name);
  EXPECT_EQ(shown, (std::vector<std::string>{"Code", "LOOP", "Other"}));
  EXPECT_EQ(sound.played.front(), "kwimp.wav");  // the start-up sound, muted or not
  EXPECT_FALSE(main->StopButton()->isEnabled());
  EXPECT_FALSE(main->ClipboardButton()->isEnabled());  // the clipboard is empty
}

class PaletteWithoutIde : public Palette {
 protected:
  PaletteWithoutIde() : Palette(false) {}
};

class PaletteOfAnn : public Palette {
 protected:
  PaletteOfAnn()
      : Palette(true, [](store::Store& library) {
          profile::Write("Identification", "Me", "Ann", profile::kSettingsFile);
          AddMacroTo(library, 4, "Code/{ME}", "by {ME}", "");
          library.MacroKind() = {2, 4};
          library.AddRecord(File::MacroKind);
        }) {}
};

// The tree the palette opens with already knows the developer's name.
TEST_F(PaletteOfAnn, NamesWithTheDevelopersNameShowItFromTheStart) {
  std::vector<std::string> shown;
  for (const auto& r : main->TreeState().rows) shown.push_back(r.Name);
  EXPECT_EQ(shown, (std::vector<std::string>{"Code", "Ann", "LOOP", "Other"}));
}

TEST_F(PaletteWithoutIde, SaysOnceThatItWaitsForAnIdeEditor) {
  EXPECT_TRUE(main->isMinimized());
  EXPECT_EQ(Occurrences(startMessages, kWaitingLine), 1);
  ::testing::internal::CaptureStderr();
  main->TimerTick();
  EXPECT_EQ(Occurrences(::testing::internal::GetCapturedStderr(), kWaitingLine), 0);
}

TEST_F(Palette, RightButtonOnAMacroSendsItOnABranchOnlySelects) {
  Click("Code", Qt::RightButton);
  EXPECT_FALSE(main->SendButton()->isEnabled());
  EXPECT_FALSE(main->ChangeButton()->isEnabled());
  EXPECT_FALSE(main->DeleteButton()->isEnabled());
  EXPECT_TRUE(main->Queue().Empty());

  Click("LOOP", Qt::RightButton);
  ASSERT_EQ(main->Queue().Entries().size(), 1u);
  EXPECT_EQ(main->Queue().Entries().front().piece.text, "LOOP\r\nEND");
  EXPECT_EQ(main->Description()->toPlainText(), "Counted loop");
  EXPECT_EQ(windows.activations.back(), ide);
  EXPECT_TRUE(main->StopButton()->isEnabled());
  EXPECT_FALSE(main->Tree()->isEnabled());
  // The next ticks type it into the IDE.
  main->TimerTick();
  EXPECT_FALSE(keyboard.actions.empty());
  EXPECT_TRUE(main->Queue().Empty());
}

// Some window managers give the focus to the palette a moment after the parameter prompt has
// closed and the IDE was brought forward: that activation is passed on, a later one is the user's.
TEST_F(Palette, TheActivationThatFollowsTheParameterPromptGoesBackToTheIde) {
  QApplication::setActiveWindow(nullptr);  // the IDE is in front
  Click("Other", Qt::RightButton);
  ASSERT_EQ(main->Queue().Entries().size(), 1u);
  const auto activations = windows.activations.size();
  QApplication::setActiveWindow(main.get());
  QApplication::processEvents();
  ASSERT_TRUE(main->isActiveWindow());
  ASSERT_GT(windows.activations.size(), activations) << "the IDE was not brought back after the prompt";
  EXPECT_EQ(windows.activations.back(), ide);

  QApplication::setActiveWindow(nullptr);
  main->Queue().Stop();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  Click("LOOP", Qt::RightButton);  // no prompt: an activation now is the user's choice
  ASSERT_FALSE(main->Queue().Empty());
  const auto afterPlainSend = windows.activations.size();
  QApplication::setActiveWindow(main.get());
  QApplication::processEvents();
  EXPECT_EQ(windows.activations.size(), afterPlainSend);
}

// As the prompt closes, the tree it was opened from gets the focus back, and a click may reach
// it; the values typed must survive both until the macro is typed.
TEST_F(Palette, TheValuesTypedInThePromptSurviveTheTreesFocusComingBack) {
  prompt = [this](const playback::ParmsInFields& fields) {
    *fields.parameters[0] = "Typed";
    QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(main->Tree(), &focusBack);
    MacroTreeView* tree = main->Tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->currentIndex()).center());
  };
  Click("Other", Qt::LeftButton);
  main->Tree()->setFocus();
  main->SendButton()->click();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(main->Queue().Entries().size(), 1u);
  EXPECT_EQ(store.Macro().parm1, "Typed");
}

// The tree stays usable while the clipboard is typed: the row chosen during its pause is the
// one the next send types.
TEST_F(Palette, TheRowChosenDuringAClipboardSendIsTheOneSentNext) {
  Click("LOOP", Qt::LeftButton);
  clipboard.text = "abc{WAIT:500}def";
  main->TimerTick();
  ASSERT_TRUE(main->ClipboardButton()->isEnabled());
  main->ClipboardButton()->click();
  QApplication::processEvents();
  main->TimerTick();  // "abc", then the pause
  ASSERT_FALSE(main->Queue().Empty());
  ASSERT_TRUE(main->Tree()->isEnabled());
  Click("Other", Qt::LeftButton);
  main->TimerTick();  // "def"
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_TRUE(main->Queue().Empty());

  main->SendButton()->click();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(main->Queue().Entries().size(), 1u);
  EXPECT_EQ(main->Queue().Entries().front().piece.text, "x {Parm1}");
  EXPECT_EQ(main->TreeState().rows[*main->Tree()->SelectedRow()].FullName, "Other");
}

TEST_F(Palette, TheActivationThatFollowsTheReturnFromMinimizedGoesBackToTheIde) {
  const auto terminal = windows.Add(window_system::kNoWindow, "XTerm", "A terminal");
  windows.foreground = terminal;
  main->TimerTick();
  ASSERT_TRUE(main->isMinimized());
  QApplication::setActiveWindow(nullptr);
  windows.foreground = ide;
  main->TimerTick();
  ASSERT_FALSE(main->isMinimized());
  const auto activations = windows.activations.size();
  QApplication::setActiveWindow(main.get());
  QApplication::processEvents();
  ASSERT_GT(windows.activations.size(), activations) << "the palette kept the focus it got back with its window";
  EXPECT_EQ(windows.activations.back(), ide);
}

TEST_F(Palette, ARightButtonSendWithoutAnIdeGivesTheTreeBack) {
  windows.foreground = windows.Add(window_system::kNoWindow, "XTerm", "terminal");
  main->TimerTick();  // no IDE in front: no target
  Click("LOOP", Qt::RightButton);
  EXPECT_TRUE(main->Queue().Empty());
  EXPECT_TRUE(main->Tree()->isEnabled());
}

// A macro in silver does not qualify: play and the right button beep and queue nothing, also
// when the document has no kind at all, so that no IDE window is the target.
TEST_F(Palette, AMacroInSilverBeepsOnPlayAndOnTheRightButton) {
  main->FullListToggle()->click();
  const auto beeps = [this] { return std::count(sound.played.begin(), sound.played.end(), "<beep>"); };
  for (const bool withKind : {true, false}) {
    SCOPED_TRACE(withKind ? "CASE, not tied to the current kind" : "LOOP, under a document without a kind");
    const char* macro = withKind ? "CASE" : "LOOP";
    if (!withKind) {
      windows.SetTitle(windows.Descendants(ide).front(), "C:\\SRC\\NOTES.TXT");
      main->TimerTick();
      ASSERT_EQ(main->Context().TargetWindow, window_system::kNoWindow);
    }
    const auto before = beeps();
    Click(macro, Qt::RightButton);
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_TRUE(main->Tree()->isEnabled());
    Click(macro, Qt::LeftButton);
    main->SendButton()->click();
    for (int i = 0; i < 2; ++i) QApplication::processEvents();
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_TRUE(main->Queue().Empty());
  }
}

// With no row highlighted the record buffer holds whatever macro the last pass read: nothing may
// be sent, changed or deleted, however the tree got the focus (a click on an expand arrow, the
// form of a delete closing).
TEST_F(Palette, WithNoRowHighlightedNothingCanBeSentChangedOrDeleted) {
  ASSERT_FALSE(main->Tree()->SelectedRow());
  FocusTree();
  ExpectSendChangeDeleteOff();

  form = [this] {
    ASSERT_EQ(store.GetByKey(store::Key::McrKeyName), store::kNoError);
    ASSERT_EQ(store.DeleteRecord(File::Macro), store::kNoError);
  };
  Click("LOOP", Qt::LeftButton);
  main->DeleteButton()->click();
  ASSERT_EQ(formNames, std::vector<std::string>{"Code/LOOP"});
  FocusTree();
  ASSERT_FALSE(main->Tree()->SelectedRow());
  ExpectSendChangeDeleteOff();
  main->DeleteButton()->click();
  main->ChangeButton()->click();
  EXPECT_EQ(formNames, std::vector<std::string>{"Code/LOOP"}) << "a form opened on a macro nobody chose";
}

// Another copy of Kwimp deleted the highlighted macro: one "Stop" box, and after Ignore the tree
// is read again without it, instead of a box for every time the tree gets the focus back; no
// form opens for it.
TEST_F(Palette, AMacroDeletedElsewhereGivesOneStopBoxAndLeavesTheTree) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"a click on it", [this] { Click("LOOP", Qt::LeftButton); }},
      {"Change", [this] { main->ChangeButton()->click(); }},
      {"Delete", [this] { main->DeleteButton()->click(); }},
  };
  for (const auto& [way, act] : ways) {
    SCOPED_TRACE(way);
    Click("LOOP", Qt::LeftButton);
    ASSERT_TRUE(main->ChangeButton()->isEnabled());
    {
      store::Store other{dir.path()};
      ASSERT_EQ(other.OpenFile(File::Macro), store::kNoError);
      other.Macro().name = "Code/LOOP";
      ASSERT_EQ(other.GetByKey(store::Key::McrKeyName), store::kNoError);
      ASSERT_EQ(other.DeleteRecord(File::Macro), store::kNoError);
    }
    box.shown.clear();
    box.answers = {msgbox::kIgnore, msgbox::kIgnore, msgbox::kIgnore};
    act();
    FocusTree();  // as the box closes
    FocusTree();
    ASSERT_EQ(box.shown.size(), 1u) << "a Stop box again: " << box.shown.back().text;
    EXPECT_EQ(box.shown.front().caption, "Stop");
    std::vector<std::string> shown;
    for (const auto& r : main->TreeState().rows) shown.push_back(r.FullName);
    EXPECT_EQ(shown, std::vector<std::string>{"Other"});  // CASE is not tied to the kind
    EXPECT_FALSE(main->Tree()->SelectedRow());
    ExpectSendChangeDeleteOff();
    EXPECT_TRUE(requests.empty());
    AddMacroTo(store, 1, "Code/LOOP", "LOOP\r\nEND", "");  // back for the next way, its link kept
    store.ClearRecord(File::Macro);
    main->RebuildTree();
  }
}

TEST_F(Palette, TheTreeShowsItsNameHeading) {
  EXPECT_FALSE(main->Tree()->isHeaderHidden());
  EXPECT_EQ(main->Tree()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
}

TEST_F(Palette, AwtReadsTheWholeTitleUpTo1999Characters) {
  windows.SetTitle(ide, "Clarion for Windows (APP.APP) " + std::string(2500, 't'));
  EXPECT_EQ(evaluator.Evaluate("LEN(AWT())").value, "1999");
}

TEST_F(Palette, DoubleClickChangesAMacroButNotABranch) {
  Click("Code", Qt::LeftButton);
  QTest::mouseDClick(main->Tree()->viewport(), Qt::LeftButton, {},
                     main->Tree()->visualRect(main->Tree()->Model().IndexOfRow(0)).center());
  EXPECT_TRUE(requests.empty());
  Click("LOOP", Qt::LeftButton);
  const auto loop = main->Tree()->SelectedRow();
  ASSERT_TRUE(loop);
  QTest::mouseDClick(main->Tree()->viewport(), Qt::LeftButton, {},
                     main->Tree()->visualRect(main->Tree()->Model().IndexOfRow(*loop)).center());
  EXPECT_EQ(requests, std::vector<int>{settings::kChangeRecord});
}

TEST_F(Palette, TogglesChangeTheirFaceAndTheQuietOneIsStored) {
  main->FullListToggle()->click();
  EXPECT_EQ(main->FullListToggle()->toolTip(), "Qualifying Macros Only");
  EXPECT_EQ(main->TreeState().rows.size(), 4u);  // CASE joins, in silver
  main->FullListToggle()->click();
  EXPECT_EQ(main->FullListToggle()->toolTip(), "Full List of Macros");
  main->ExpandAllToggle()->click();
  EXPECT_EQ(main->ExpandAllToggle()->toolTip(), "Contract all");
  EXPECT_GT(main->TreeState().rows.front().Level, 0);
  main->QuietToggle()->click();
  EXPECT_EQ(profile::Read("Sounds", "Mute", "", "kwimp.ini"), "1");
  main->QuietToggle()->click();
  EXPECT_EQ(profile::Read("Sounds", "Mute", "", "kwimp.ini"), "0");
}

TEST_F(Palette, CannotShrinkBelowItsOpeningSize) {
  const QSize opened = main->size();
  EXPECT_EQ(main->minimumSize(), opened);
  main->resize(opened.width() / 2, opened.height() / 2);
  EXPECT_EQ(main->size(), opened);
  // Wider, the tree widens with the window and the bottom row keeps to the right edge.
  const int treeWidth = main->Tree()->width();
  const int stopFromRight = opened.width() - main->StopButton()->x();
  main->resize(opened.width() + 40, opened.height());
  EXPECT_EQ(main->Tree()->width(), treeWidth + 40);
  EXPECT_EQ(main->width() - main->StopButton()->x(), stopFromRight);
}

// The diagnostic lists open beside the palette's controls, however wide or tall it was made.
TEST_F(Palette, TheDiagnosticListsKeepClearOfThePalettesControls) {
  const QSize opened = main->size();
  const auto toggle = [this] {
    QTest::mouseClick(main.get(), Qt::RightButton, Qt::ControlModifier, QPoint(main->width() - 2, main->height() - 2));
  };
  for (const QSize grown : {QSize(0, 0), QSize(200, 0), QSize(0, 100), QSize(240, 160)}) {
    SCOPED_TRACE(std::to_string(grown.width()) + " wider, " + std::to_string(grown.height()) + " taller");
    main->resize(opened + grown);
    toggle();
    const auto lists = main->findChildren<QTreeWidget*>();
    ASSERT_EQ(lists.size(), 3);
    std::vector<QWidget*> controls{main->Tree(), main->Description()};
    for (QToolButton* b : main->findChildren<QToolButton*>()) controls.push_back(b);
    for (const QTreeWidget* list : lists) {
      ASSERT_TRUE(list->isVisible());
      for (const QWidget* c : controls)
        EXPECT_FALSE(list->geometry().intersects(c->geometry())) << c->toolTip().toStdString() << " is covered";
      EXPECT_LE(list->geometry().right(), main->width());
    }
    toggle();
    EXPECT_EQ(main->size(), opened + grown);
  }
}

TEST_F(Palette, AMaximizedPaletteClosesFromMinimizedWithoutTouchingItsFiles) {
  main->showMaximized();
  main->showMinimized();  // no IDE in front
  QApplication::processEvents();
  main->close();
  QApplication::processEvents();
  EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
  EXPECT_EQ(profile::Read("Main", "Maximize", "", "kwimp.ini"), "");  // minimized: the old values stay
  EXPECT_FALSE(store.IsOpen(File::Macro));
}

TEST_F(Palette, ComingBackFromMinimizedKeepsTheMaximizedState) {
  // Both ways back: the instance command and the IDE returning to the front.
  for (const auto& back : std::vector<std::function<void()>>{[this] { main->BringToFront(); },
                                                              [this] { main->TimerTick(); }}) {
    main->showMaximized();
    main->showMinimized();
    QApplication::processEvents();
    back();
    QApplication::processEvents();
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(main->isMaximized());
  }
}

TEST_F(Palette, TheAboutBoxNamesTheProgramsVersion) {
  QToolButton* options = nullptr;
  for (QToolButton* b : main->findChildren<QToolButton*>())
    if (b->toolTip() == "Options/About Kwimp!") options = b;
  ASSERT_NE(options, nullptr);
  // The gear's menu is modal: its "About Kwimp" item is chosen once it shows.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text() == "About Kwimp") QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
  });
  options->click();
  QApplication::processEvents();
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "About Kwimp !");
  EXPECT_NE(box.shown[0].text.find(std::string("Version ") + kVersion), std::string::npos) << box.shown[0].text;
}

TEST_F(Palette, AWindowOfOurOwnInFrontIsNoForeignWindow) {
  // A window of this process that is no part of the palette, such as the About box.
  const auto about = windows.Add(window_system::kNoWindow, "Qt", "About Kwimp !");
  windows.SetProcess(about, fake::ScriptedWindowSystem::kThisProcess);
  windows.foreground = about;
  main->TimerTick();
  EXPECT_EQ(main->Context().TargetWindow, ide);
  EXPECT_FALSE(main->isMinimized());
  EXPECT_EQ(main->windowTitle(), "Kwimp on Clarion Source !");
}

TEST_F(Palette, TrackingPausesWhileOneOfOurModalWindowsIsOpen) {
  ideRuns = false;
  windows.foreground = windows.Add(window_system::kNoWindow, "XTerm", "A terminal");
  QDialog about(main.get());
  about.setModal(true);
  about.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &about);
  main->TimerTick();
  EXPECT_EQ(optionsRuns, 0) << "the Options window opened under our own dialog";
  EXPECT_FALSE(main->isMinimized());
  EXPECT_EQ(main->Context().TargetWindow, ide);
  about.close();
  main->TimerTick();  // the dialog is gone: no IDE, so Options and then minimized
  EXPECT_EQ(optionsRuns, 1);
  EXPECT_TRUE(main->isMinimized());
}

// The session ends while the About box (or any modal window of ours) is open: the box is
// cancelled and the palette closes, instead of the box's loop keeping the program alive.
TEST_F(Palette, TheEndOfTheSessionClosesOurModalWindowsAndThePalette) {
  QDialog about(main.get());
  about.setModal(true);
  bool boxStayed = false;
  QTimer::singleShot(0, &about, [&] {
    EndSession(*main);
    QTimer::singleShot(0, &about, [&] {
      boxStayed = about.isVisible();
      about.reject();  // so that a failing run ends too
    });
  });
  about.exec();
  QApplication::processEvents();
  EXPECT_FALSE(boxStayed) << "the box would keep the program running";
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(store.IsOpen(File::Macro));
}

// "INFRONT" from a second start arrives inside the loop of a modal window of ours. The Options
// window would hide the active window, which ends a modal window as Cancel: the modal window is
// brought forward instead, and nothing else opens; the same for a second start while Options is open.
TEST_F(Palette, AHandOverWhileOneOfOurModalWindowsIsOpenBringsThatWindowForward) {
  const auto hideActiveWindow = [] {  // what the Options window does as it opens
    if (QWidget* w = QApplication::activeWindow()) w->hide();
  };
  int answer = -1;
  bool stayed = false, inFront = false;
  const auto modalWindowGetsASecondStart = [&] {
    QDialog dialog(main.get());
    dialog.setModal(true);
    QTimer::singleShot(0, &dialog, [&] {
      QApplication::setActiveWindow(&dialog);
      main->BringToFront();  // "INFRONT"
      QTimer::singleShot(0, &dialog, [&] {
        stayed = dialog.isVisible();
        inFront = QApplication::activeWindow() == &dialog;
        dialog.accept();
      });
    });
    answer = dialog.exec();
  };
  struct Case {
    const char* modal;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"the macro form", [&] {
         optionsWindow = hideActiveWindow;
         form = modalWindowGetsASecondStart;
         main->InsertButton()->click();
       }},
      {"the Options window", [&] {
         optionsWindow = [&] {
           hideActiveWindow();
           if (optionsRuns == 1) modalWindowGetsASecondStart();
         };
         main->BringToFront();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modal);
    optionsRuns = 0;
    answer = -1;
    stayed = inFront = false;
    QApplication::setActiveWindow(main.get());
    c.open();
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_TRUE(stayed) << "the second start ended it";
    EXPECT_TRUE(inFront);
    EXPECT_EQ(optionsRuns, std::string(c.modal) == "the Options window" ? 1 : 0);
  }
}

// However the Options window opens (its menu item, "INFRONT", no IDE running), the palette is out
// of sight while it is open and back once it closes.
TEST_F(Palette, TheOptionsWindowTakesThePalettesPlaceHoweverItOpens) {
  bool paletteHidden = false;
  optionsWindow = [&] { paletteHidden = !main->isVisible(); };
  struct Case {
    const char* how;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"from the menu", [&] { main->RunOptions(); }},
      {"by a second start", [&] {
         QApplication::setActiveWindow(nullptr);
         main->BringToFront();
       }},
      {"with no IDE running", [&] {
         QApplication::setActiveWindow(nullptr);
         ideRuns = false;
         windows.foreground = windows.Add(window_system::kNoWindow, "XTerm", "A terminal");
         main->TimerTick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    paletteHidden = false;
    const int runs = optionsRuns;
    c.open();
    ASSERT_EQ(optionsRuns, runs + 1);
    EXPECT_TRUE(paletteHidden);
    EXPECT_TRUE(main->isVisible());
  }
}

TEST_F(Palette, ExitInTheOptionsWindowClosesThePaletteAndCloseDoesNot) {
  main->RunOptions();
  QApplication::processEvents();
  EXPECT_TRUE(main->isVisible());
  optionsExit = true;
  main->RunOptions();
  QApplication::processEvents();
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(store.IsOpen(File::Macro));
}

TEST_F(Palette, ClosingStoresThePlacementAndGivesBackTheFiles) {
  main->close();
  EXPECT_NE(profile::Read("Main", "Width", "", "kwimp.ini"), "");
  EXPECT_FALSE(store.IsOpen(File::Macro));
}

// The kinds browse changes the current kind through the Kind declaration; the next switch of
// kind stores the palette's place in it and must not write the old extension and description
// back with it.
TEST_F(Palette, AKindEditedFromTheKindsButtonKeepsItsNewValuesAtTheNextSwitch) {
  struct Edit {
    const char* extension;
    const char* desc;
  };
  for (const Edit& edit : {Edit{"CLW", "Clarion Code"}, Edit{"CLX", "Clarion Renamed"}}) {
    browseKinds = [&] {
      session.files.Take(File::Kind);
      store.Kind().id = 2;
      ASSERT_EQ(store.GetByKey(store::Key::KndIdKey), store::kNoError);
      store.Kind().extension = edit.extension;
      store.Kind().desc = edit.desc;
      ASSERT_EQ(store.PutRecord(File::Kind), store::kNoError);
      session.files.Give(File::Kind);
    };
    main->move(40, 50);
    QApplication::processEvents();
    const QString title = main->windowTitle();
    main->KindsButton()->click();
    EXPECT_EQ(main->windowTitle(), title);  // a redisplay only
    const auto other = windows.Add(window_system::kNoWindow, "ClaWin_Frame", "Clarion for Windows (APP.APP)");
    windows.Add(other, "ClaWin0400000_3", "C:\\SRC\\DEFS.INC");
    windows.foreground = other;
    main->TimerTick();
    store.Kind2().id = 2;
    ASSERT_EQ(store.GetByKey(store::Key::Knd2IdKey), store::kNoError);
    EXPECT_EQ(store.Kind2().extension, edit.extension);
    EXPECT_EQ(store.Kind2().desc, edit.desc);
    EXPECT_GT(store.Kind2().xPos, 0);  // the switch did store the palette's place
    // Back to the first document for the next edit.
    windows.foreground = ide;
    main->TimerTick();
  }
}

// On a first start (no size stored) the palette is as wide as its title in the caption, beside
// the icon and the three caption buttons, and as its tree's names need.
TEST_F(Palette, OpensWideEnoughForItsWholeTitleAndEveryName) {
  AddMacro(4, "Declarations/Data structures", "x", "");
  store.MacroKind() = {2, 4};
  ASSERT_EQ(store.AddRecord(File::MacroKind), store::kNoError);
  main.reset();
  main = std::make_unique<Main>(MainServices{session, evaluator, windows, keyboard, clipboard, sound, box, keys,
                                             [this] { return ideRuns; }, seams},
                                MainOptions{"/kwimp-test/palette", false});
  main->Open();
  QApplication::processEvents();
  ASSERT_EQ(main->windowTitle(), "Kwimp on Clarion Source !");
  const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
  const int captionHeight = main->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, main.get());
  EXPECT_GE(main->width(), caption.horizontalAdvance(main->windowTitle()) + 4 * captionHeight);
  MacroTreeView* tree = main->Tree();
  EXPECT_LE(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0), tree->viewport()->width()) << "a name is cut";
}

}  // namespace
}  // namespace kwimp::mainwin
