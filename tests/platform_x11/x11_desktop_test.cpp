// The X11 window system and keyboard against a real X server, window manager and the stand-in
// IDE (tests/fakeide), each test with fakeide windows of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_system.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

namespace kwimp::x11 {
namespace {

using testing::ChildProcess;
using testing::Eventually;
using window_system::kNoWindow;
using window_system::WindowHandle;

class X11Desktop : public testing::XSessionSuite {
 protected:
  void SetUp() override {
    XSessionSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ws = std::make_unique<X11WindowSystem>(session->Display());
    probe = std::make_unique<testing::XProbe>(session->Display());
    ASSERT_TRUE(ws->Connected());
    ASSERT_TRUE(probe->Connected());
  }

  // Starts a fakeide and waits until its frame is on the screen, taken on by the window manager
  // (which reparents it first and sets WM_STATE after).
  WindowHandle StartIde(ChildProcess& process, std::vector<std::string> args) {
    const auto title = args.at(1);
    // These stand-ins need not pose as a running IDE to the rest of the session.
    args.insert(args.begin(), {KWIMP_FAKEIDE, "--no-service"});
    process = ChildProcess(args);
    WindowHandle frame = kNoWindow;
    Eventually([&] {
      for (WindowHandle w : ws->TopLevelWindows())
        if (ws->Title(w) == title && probe->Managed(w)) frame = w;
      return frame != kNoWindow;
    });
    return frame;
  }

  // Activates a window and waits until it has the keyboard focus. (The active-window property
  // alone may still name a closed window of an earlier test whose id the server gave again.)
  void FocusOn(WindowHandle window) {
    ws->Activate(window);
    ASSERT_TRUE(Eventually([&] { return ws->Foreground() == window && probe->FocusWindow() == window; }));
  }

  std::unique_ptr<X11WindowSystem> ws;
  std::unique_ptr<testing::XProbe> probe;
  testing::TempDir dir;
};

TEST_F(X11Desktop, FindsTheIdeFrameItsTitleClassAndChildren) {
  ChildProcess ide;
  const WindowHandle frame = StartIde(ide, {"--title", "Clarion for Windows (MYAPP.APP)", "--child",
                                            "ClaAslNonMDIClient=", "--child", "CLAWIN0001=C:\\SRC\\MAIN.CLW",
                                            "--child", "ClaToolBar=Tools"});
  ASSERT_NE(frame, kNoWindow);
  EXPECT_EQ(ws->ClassName(frame), "ClaWinFrame");
  EXPECT_EQ(ws->Parent(frame), kNoWindow);
  EXPECT_TRUE(ws->Activate(frame));
  EXPECT_TRUE(Eventually([&] { return ws->Foreground() == frame; }));

  const auto children = ws->Descendants(frame);
  ASSERT_EQ(children.size(), 3u);
  std::vector<std::string> seen;
  for (WindowHandle child : children) seen.push_back(ws->ClassName(child) + "=" + ws->Title(child));
  EXPECT_EQ(seen, (std::vector<std::string>{"ClaAslNonMDIClient=", "CLAWIN0001=C:\\SRC\\MAIN.CLW",
                                            "ClaToolBar=Tools"}));
  EXPECT_EQ(ws->Parent(children[1]), frame);
  EXPECT_EQ(ws->FirstChild(frame), children[0]);
  EXPECT_EQ(ws->Owner(frame), kNoWindow);
  EXPECT_NE(ws->Desktop(), kNoWindow);

  const auto rect = ws->ScreenRect(frame);
  EXPECT_EQ(rect.width, 640);
  EXPECT_EQ(rect.height, 480);
  const auto childRect = ws->ScreenRect(children[1]);
  EXPECT_EQ(childRect.x, rect.x);
  EXPECT_EQ(childRect.y, rect.y + 40);

  const WindowHandle gone = 0x7FFFFFF;
  EXPECT_EQ(ws->Title(gone), "");
  EXPECT_EQ(ws->Descendants(gone), std::vector<WindowHandle>{});
  EXPECT_FALSE(ws->Activate(gone));
  EXPECT_FALSE(ws->SetTopmost(gone, true));
}

TEST_F(X11Desktop, TellsTheWindowsOfThisProcessFromOthers) {
  ChildProcess ide;
  const WindowHandle frame = StartIde(ide, {"--title", "Clarion 4 (A.APP)", "--child", "CLAWIN0001=C:\\A.CLW"});
  ASSERT_NE(frame, kNoWindow);
  const WindowHandle ours = probe->CreateHiddenWindow(true);
  const WindowHandle helper = probe->CreateHiddenWindow(false);  // same X client, no process named
  testing::XProbe otherClient(session->Display());
  const WindowHandle foreign = otherClient.CreateHiddenWindow(false);
  const WindowHandle editor = ws->Descendants(frame).at(0);
  for (const auto& [window, expected] : std::vector<std::pair<WindowHandle, bool>>{
           {frame, false}, {editor, false}, {ours, true}, {helper, true}, {foreign, false}, {0x7FFFFFF, false}})
    EXPECT_EQ(ws->BelongsToThisProcess(window), expected) << std::hex << window;
}

// By the process a window names, also for its child windows; nothing for one that names none.
TEST_F(X11Desktop, NamesTheProgramOfAWindow) {
  ChildProcess ide;
  const WindowHandle frame = StartIde(ide, {"--title", "Clarion 4 (A.APP)", "--child", "CLAWIN0001=C:\\A.CLW"});
  ASSERT_NE(frame, kNoWindow);
  const WindowHandle ours = probe->CreateHiddenWindow(true);
  const WindowHandle nameless = probe->CreateHiddenWindow(false);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  for (const auto& [window, expected] : std::vector<std::pair<WindowHandle, std::string>>{
           {frame, "fakeide"}, {ws->Descendants(frame).at(0), "fakeide"}, {ours, self}, {nameless, ""},
           {0x7FFFFFF, ""}})
    EXPECT_EQ(ws->ProgramName(window), expected) << std::hex << window;
}

TEST_F(X11Desktop, TitlesFollowTheIdeAndAreCut) {
  const std::string control = dir.File("control");
  ChildProcess ide;
  const WindowHandle frame = StartIde(ide, {"--title", "Clarion 4 (A.APP)", "--child", "CLAWIN0001=C:\\A.CLW",
                                            "--control", control});
  ASSERT_NE(frame, kNoWindow);
  const WindowHandle editor = ws->Descendants(frame).at(0);

  std::string longTitle = "Clarion 4 (";
  for (int i = 0; i < 2100; ++i) longTitle += "\xC3\xA9";
  testing::TempDir::Write(control, "title=" + longTitle + "\nchild1=C:\\SRC\\NEXT.INC\n");
  kill(ide.pid(), SIGUSR1);
  EXPECT_TRUE(Eventually([&] { return ws->Title(editor) == "C:\\SRC\\NEXT.INC"; }));
  EXPECT_EQ(ws->Title(frame), text::Cut(longTitle, 1999));
  EXPECT_EQ(text::CharCount(ws->Title(frame)), 1999u);
}

TEST_F(X11Desktop, ActivatesAndSetsTheTopmostBandWithoutActivating) {
  ChildProcess ideProcess, otherProcess;
  const WindowHandle ide = StartIde(ideProcess, {"--title", "Clarion for Windows (A.APP)", "--child",
                                                 "CLAWIN0001=C:\\A.CLW"});
  const WindowHandle other = StartIde(otherProcess, {"--title", "Another program", "--class", "Other"});
  ASSERT_NE(ide, kNoWindow);
  ASSERT_NE(other, kNoWindow);
  EXPECT_TRUE(ws->Activate(other));
  EXPECT_TRUE(Eventually([&] { return ws->Foreground() == other; }));

  EXPECT_TRUE(ws->Activate(ide));
  EXPECT_TRUE(Eventually([&] { return ws->Foreground() == ide; }));
  EXPECT_TRUE(ws->Activate(other));
  EXPECT_TRUE(Eventually([&] { return ws->Foreground() == other; }));
  // A child window stands for its frame.
  EXPECT_TRUE(ws->Activate(ws->Descendants(ide).at(0)));
  ASSERT_TRUE(Eventually([&] { return ws->Foreground() == ide; }));

  const auto before = ws->ScreenRect(other);
  EXPECT_TRUE(ws->SetTopmost(other, true));
  EXPECT_TRUE(Eventually([&] { return probe->HasState(other, "_NET_WM_STATE_ABOVE"); }));
  EXPECT_EQ(ws->ScreenRect(other), before);
  EXPECT_EQ(ws->Foreground(), ide);
  EXPECT_TRUE(ws->SetTopmost(other, false));
  EXPECT_TRUE(Eventually([&] { return !probe->HasState(other, "_NET_WM_STATE_ABOVE"); }));
  EXPECT_EQ(ws->ScreenRect(other), before);
  EXPECT_EQ(ws->Foreground(), ide);
}

// Keys sent to a frame may go to its dialogs and to other windows of its process, not elsewhere.
TEST_F(X11Desktop, SameApplicationJoinsAFramesDialogsAndProcessOnly) {
  ChildProcess ideProcess, otherProcess, secondProcess;
  const WindowHandle ide = StartIde(ideProcess, {"--title", "Clarion 4 (S.APP)"});
  const WindowHandle other = StartIde(otherProcess, {"--title", "Another program"});
  const WindowHandle second = StartIde(secondProcess, {"--title", "Clarion 4 (T.APP)"});
  ASSERT_NE(ide, kNoWindow);
  ASSERT_NE(other, kNoWindow);
  ASSERT_NE(second, kNoWindow);
  ASSERT_NO_FATAL_FAILURE(FocusOn(ide));
  X11Keyboard keyboard(session->Display());
  keyboard.InjectKey(keyboard::kCtrl | 'F');
  WindowHandle dialog = kNoWindow;
  ASSERT_TRUE(Eventually([&] {
    dialog = ws->Foreground();
    return ws->Title(dialog) == "Find";
  })) << "the stand-in did not open its dialog";

  EXPECT_TRUE(ws->SameApplication(dialog, ide));
  EXPECT_TRUE(ws->SameApplication(ide, dialog));
  EXPECT_TRUE(ws->SameApplication(ws->Descendants(ide).at(0), ide)) << "a child window stands for its frame";
  EXPECT_FALSE(ws->SameApplication(other, ide));
  EXPECT_FALSE(ws->SameApplication(dialog, other));
  EXPECT_FALSE(ws->SameApplication(second, ide)) << "two programs that do not name their process";
  EXPECT_FALSE(ws->SameApplication(kNoWindow, ide));
  probe->SetProcessId(second, 4242);
  probe->SetProcessId(ide, 4242);
  EXPECT_TRUE(ws->SameApplication(second, ide));
  probe->SetProcessId(other, 4243);
  EXPECT_FALSE(ws->SameApplication(other, ide));
}

// The log lines of fakeide without the modifier keys themselves: keysym name, text, modifiers.
std::vector<std::string> KeyLines(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(testing::TempDir::Read(file));
  for (std::string line; std::getline(in, line);) {
    const std::string name = line.substr(0, line.find('\t'));
    if (name.starts_with("Shift_") || name.starts_with("Control_") || name.starts_with("Alt_") ||
        name.starts_with("Meta_") || name == "Caps_Lock")
      continue;
    lines.push_back(line);
  }
  return lines;
}

// A logging fakeide with the keyboard focus.
class X11Typing : public X11Desktop {
 protected:
  void SetUp() override {
    X11Desktop::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ide = StartIde(ideProcess, {"--title", "Clarion for Windows (K.APP)", "--log", log});
    ASSERT_NE(ide, kNoWindow);
    ASSERT_NO_FATAL_FAILURE(FocusOn(ide));
  }
  void ExpectLogged(const std::vector<std::string>& expected) {
    EXPECT_TRUE(Eventually([&] { return KeyLines(log).size() >= expected.size(); }));
    EXPECT_EQ(KeyLines(log), expected);
  }

  const std::string log = dir.File("keys.log");
  ChildProcess ideProcess;
  WindowHandle ide = kNoWindow;
};

TEST_F(X11Typing, TextAndKeysArriveInOrderWithShiftAsNeeded) {
  // The user has Caps Lock on and still holds Shift from the shortcut that started the macro.
  probe->SetCapsLock(true);
  probe->SetKeyDown("Shift_L", true);

  X11Keyboard keyboard(session->Display());
  ASSERT_TRUE(keyboard.Available());
  EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kDelivered);
  keyboard.InjectText("hI (x)! {y}\r\n\tA\xE2\x82\xAC\xC5\x8B");
  EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kPending) << "InjectText only queues";
  keyboard.InjectKey(keyboard::kCtrl | 'S');
  keyboard.InjectKey(0x74);                     // F5
  keyboard.InjectKey(keyboard::kShift | 0x09);  // Shift+Tab
  keyboard.InjectKey(0x6A);                     // keypad *
  keyboard.InjectKey(keyboard::kAlt | keyboard::kShift | 'X');
  keyboard.InjectKey(0x65);  // keypad 5, with Num Lock off
  keyboard.InjectText("\xC5\x8B" "b");
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);

  ExpectLogged({"h\th\t",           "I\tI\tS",           "space\t \t",          "parenleft\t(\tS",
                "x\tx\t",           "parenright\t)\tS",  "exclam\t!\tS",        "space\t \t",
                "braceleft\t{\tS",  "y\ty\t",            "braceright\t}\tS",    "Return\t\\r\t",
                "Tab\t\\t\t",     "A\tA\tS",           "U20AC\t\xE2\x82\xAC\t", "U014B\t\xC5\x8B\t",
                "s\t\\x13\tC",    "F5\t\t",            "ISO_Left_Tab\t\tS",   "KP_Multiply\t*\t",
                "X\tX\tSA",             "KP_5\t5\t",                "U014B\t\xC5\x8B\t", "b\tb\t"});
  EXPECT_EQ(probe->PressedModifiers(), std::vector<std::string>{}) << "no modifier is left pressed";
  EXPECT_TRUE(probe->CapsLockOn()) << "Caps Lock is left as the user had it";
  probe->SetCapsLock(false);
}

// Keys for a target never go to another window: they wait for the target, and are refused when
// it does not come back in time.
TEST_F(X11Typing, KeysForATargetWaitForItAndAreRefusedInAnyOtherWindow) {
  ChildProcess otherProcess;
  const std::string otherLog = dir.File("other.log");
  const WindowHandle other = StartIde(otherProcess, {"--title", "Another program", "--log", otherLog});
  ASSERT_NE(other, kNoWindow);
  ASSERT_NO_FATAL_FAILURE(FocusOn(ide));  // the new window took the focus
  X11Keyboard keyboard(session->Display());
  keyboard.SetTarget(ide);
  keyboard.InjectText("a");
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);

  ASSERT_NO_FATAL_FAILURE(FocusOn(other));
  keyboard.InjectText("bc");
  EXPECT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kRefused);
  keyboard.InjectText("d");  // a refusal holds until the caller drops what was pending
  EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kRefused);
  keyboard.DropPending();
  EXPECT_EQ(keyboard.Result(), keyboard::Delivery::kDelivered);

  // Keys wait while the target is away for a moment.
  keyboard.InjectText("e");
  ASSERT_NO_FATAL_FAILURE(FocusOn(ide));
  EXPECT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);
  ExpectLogged({"a\ta\t", "e\te\t"});
  EXPECT_EQ(KeyLines(otherLog), std::vector<std::string>{});
}

// At full speed the focus is not asked before every key, yet a switch to another window stops
// the keys within kMostKeysPastASwitch: the IDE keeps a beginning of the text, the other window
// gets no more than that many keys, and the rest is refused.
TEST_F(X11Typing, AtFullSpeedASwitchStopsTheKeysWithinTheirBound) {
  ChildProcess otherProcess;
  const std::string otherLog = dir.File("other.log");
  const WindowHandle other = StartIde(otherProcess, {"--title", "Another program", "--log", otherLog});
  ASSERT_NE(other, kNoWindow);
  ASSERT_NO_FATAL_FAILURE(FocusOn(ide));
  std::string text;
  while (text.size() < 40000) text += "0123456789";
  X11Keyboard keyboard(session->Display(), X11Keyboard::kNativeKeyInterval);
  keyboard.SetTarget(ide);
  keyboard.InjectText(text);
  ASSERT_TRUE(Eventually([&] { return KeyLines(log).size() >= 100; }));
  ASSERT_NO_FATAL_FAILURE(FocusOn(other));
  EXPECT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kRefused);

  std::string typed;
  for (const std::string& line : KeyLines(log)) typed += line.substr(0, 1);
  EXPECT_LT(typed.size(), text.size() - X11Keyboard::kMostKeysPastASwitch) << "the switch came too late";
  EXPECT_TRUE(text.starts_with(typed)) << "the IDE got keys out of order";
  EXPECT_LE(KeyLines(otherLog).size(), X11Keyboard::kMostKeysPastASwitch);
}

// Dropped keys do not arrive; the keyboard types again afterwards.
TEST_F(X11Typing, DropPendingStopsTheKeysOnTheirWay) {
  X11Keyboard keyboard(session->Display(), X11Keyboard::kWineKeyInterval);
  keyboard.SetTarget(ide);
  keyboard.InjectText(std::string(400, 'x'));
  ASSERT_TRUE(Eventually([&] { return KeyLines(log).size() >= 5; }));
  keyboard.DropPending();
  EXPECT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);
  keyboard.InjectText("y");
  EXPECT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);
  ASSERT_TRUE(Eventually([&] { return !KeyLines(log).empty() && KeyLines(log).back() == "y\ty\t"; }));
  EXPECT_LT(KeyLines(log).size(), 400u);
}

// More characters the layout lacks than there are spare keycodes, in one run of deliveries.
TEST_F(X11Typing, CharactersTheLayoutLacksGoThroughSpareKeycodesThatAreRestored) {
  const auto mappingBefore = probe->KeyboardMapping();
  std::string greek;
  std::vector<std::string> expected;
  for (char32_t cp = 0x391; cp <= 0x3C9; ++cp) {
    if (cp == 0x3A2 || (cp > 0x3A9 && cp < 0x3B1)) continue;
    std::string ch;
    text::AppendUtf8(ch, cp);
    greek += ch + ch;
    char name[16];
    std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(cp));
    expected.insert(expected.end(), 2, std::string(name) + "\t" + ch + "\t");
  }
  X11Keyboard keyboard(session->Display(), std::chrono::milliseconds(2));
  keyboard.InjectText(greek);
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(20)), keyboard::Delivery::kDelivered);
  ExpectLogged(expected);
  EXPECT_EQ(probe->KeyboardMapping(), mappingBefore);
}

TEST_F(X11Desktop, KeyboardWithoutServerDropsKeys) {
  X11Keyboard keyboard(":9999");
  EXPECT_FALSE(keyboard.Available());
  keyboard.InjectText("abc");
  EXPECT_EQ(keyboard.Await(std::chrono::milliseconds(0)), keyboard::Delivery::kDelivered);
  X11WindowSystem none(":9999");
  EXPECT_FALSE(none.Connected());
  EXPECT_EQ(none.Foreground(), kNoWindow);
  EXPECT_FALSE(none.Activate(1));
}

}  // namespace
}  // namespace kwimp::x11
