// The palette for real: Xvfb, openbox, the stand-in IDE and kwimp, driven with xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sstream>
#include <thread>

#include "platform/profile.h"
#include "platform/text.h"
#include "platform/x11/x11_window_system.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/find_window.h"
#include "tests/support/palette_point.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using window_system::WindowHandle;

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// What the IDE received as text: the second column of the stand-in's key log.
std::string TypedText(const std::string& log) {
  std::ifstream in(log);
  std::string line, typed;
  while (std::getline(in, line)) {
    const auto a = line.find('\t');
    const auto b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string produced = line.substr(a + 1, b - a - 1);
    typed += produced == "\\r" ? "\n" : produced == "\\b" ? "<BS>" : produced;
  }
  return typed;
}

class PaletteEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = XSession::MissingPrograms(); !missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    session_ = std::make_unique<XSession>();
    ASSERT_TRUE(session_->Started()) << session_->Error();
    data_ = dir_.File("data");
    ASSERT_EQ(Shell(std::string(KWIMP_CLI) + " library build " + KWIMP_SOURCE_DIR "/tests/e2e/library " + Quote(data_) +
                  " >/dev/null"),
              0);
    ASSERT_EQ(Shell(std::string(KWIMP_CLI) + " keys import " + KWIMP_SOURCE_DIR "/resources/keycodes.clw " +
                  Quote(data_) + " >/dev/null"),
              0);
    setenv("KWIMP_PROFILE_DIR", dir_.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    windows_ = std::make_unique<x11::X11WindowSystem>();
    ASSERT_TRUE(windows_->Connected());
  }

  WindowHandle FindWindow(const std::function<bool(const std::string&)>& title,
                          std::chrono::milliseconds timeout = 20s) {
    return testing::FindWindow(*windows_, title, timeout);
  }

  // `extra`: more options for the stand-in, such as "--class Wine", which makes the keyboard
  // type at the pace of a program under Wine.
  void StartIde(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{KWIMP_FAKEIDE, "--title", "Clarion for Windows (E2E.APP)", "--child",
                                  "ClaWin0400000_3=C:\\SRC\\MAIN.CLW", "--log", dir_.File("ide.log")};
    args.insert(args.end(), extra.begin(), extra.end());
    ide_ = ChildProcess(args);
    ideWindow_ = FindWindow([](const std::string& t) { return t == "Clarion for Windows (E2E.APP)"; });
    ASSERT_NE(ideWindow_, window_system::kNoWindow);
  }

  // Starts kwimp and waits until its palette shows the IDE document's kind.
  WindowHandle StartPalette() {
    kwimp_ = ChildProcess({KWIMP_PROGRAM, data_});
    const WindowHandle palette = FindWindow([](const std::string& t) { return t == "Kwimp on Clarion Source !"; });
    // The window manager may still be placing the new window: clicks wait until it stands still.
    std::this_thread::sleep_for(1s);
    return palette;
  }

  // Selects the tree's row `row` (0 is the first, below the "Name" heading) by keyboard and presses the send button at the
  // palette's left edge.
  static int SendRow(WindowHandle palette, int row) {
    const std::string p = std::to_string(palette);
    std::string downs;
    for (int i = 0; i < row; ++i) downs += " Down";
    return Shell("xdotool mousemove --window " + p + " 50 30 click 1" + (row ? " && xdotool key" + downs : "") +
                 " && xdotool mousemove --window " + p + " 8 40 click 1");
  }

  // Clicks the palette at (x, y) in dialog units of its designed layout.
  int ClickAt(WindowHandle palette, int x, int y) {
    const auto r = windows_->ScreenRect(palette);
    const auto [px, py] = PalettePoint(r.width, r.height, x, y);
    return Shell("xdotool mousemove --window " + std::to_string(palette) + " " + std::to_string(px) + " " +
                 std::to_string(py) + " click 1");
  }

  // "Stop Macro": 50, 68, 16, 12 in dialog units.
  int PressStop(WindowHandle palette) { return ClickAt(palette, 58, 74); }

  std::string IdeText() { return TypedText(dir_.File("ide.log")); }

  // How many windows titled `title` are on the screen.
  int WindowsOnScreen(const std::string& title) {
    XProbe probe(session_->Display());
    int n = 0;
    for (WindowHandle w : windows_->TopLevelWindows())
      if (windows_->Title(w) == title && probe.OnScreen(w)) ++n;
    return n;
  }

  // A second start of the same program, which hands over to the running one and ends.
  ::testing::AssertionResult StartAgain() {
    ChildProcess again({KWIMP_PROGRAM, data_});
    if (!Eventually([&] { return !again.Running(); }, 10s)) return ::testing::AssertionFailure() << "it did not end";
    std::this_thread::sleep_for(1s);  // the running one answers
    return ::testing::AssertionSuccess();
  }

  kwimp::testing::TempDir dir_;
  std::unique_ptr<XSession> session_;
  std::unique_ptr<x11::X11WindowSystem> windows_;
  std::string data_;
  ChildProcess ide_, kwimp_;
  WindowHandle ideWindow_ = window_system::kNoWindow;
};

TEST_F(PaletteEndToEnd, RightButtonTypesTheMacroWithItsParameterIntoTheIde) {
  StartIde();
  kwimp_ = ChildProcess({KWIMP_PROGRAM, data_});
  // The palette takes the IDE document's kind and names it in its title.
  const WindowHandle palette = FindWindow([](const std::string& t) { return t == "Kwimp on Clarion Source !"; });
  ASSERT_NE(palette, window_system::kNoWindow);

  // The first row, below the tree's heading, is the macro; the right button chooses and sends it. The window manager may
  // still be placing the new window, so the click waits until the palette stands still.
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(Shell("xdotool mousemove --window " + std::to_string(palette) + " 50 30 click 3"), 0);
  const WindowHandle prompt = FindWindow([](const std::string& t) { return t == "Kwimp !"; });
  ASSERT_NE(prompt, window_system::kNoWindow) << "the parameter prompt did not open";
  Eventually([&] { return windows_->Foreground() == prompt; }, 10s);
  ASSERT_EQ(Shell("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 Idx && xdotool key Return"), 0);

  const std::string expected = "LOOP Idx = 1 TO 3 \n  x += Idx \n<BS><BS>END";
  EXPECT_TRUE(Eventually([&] { return TypedText(dir_.File("ide.log")) == expected; }, 20s))
      << "the IDE received \"" << TypedText(dir_.File("ide.log")) << "\"";
}

TEST_F(PaletteEndToEnd, SwitchingAwayDuringPlaybackStopsTheMacro) {
  StartIde();
  kwimp_ = ChildProcess({KWIMP_PROGRAM, data_});
  const WindowHandle palette = FindWindow([](const std::string& t) { return t == "Kwimp on Clarion Source !"; });
  ASSERT_NE(palette, window_system::kNoWindow);
  ChildProcess other({KWIMP_FAKEIDE, "--title", "A terminal", "--log", dir_.File("other.log")});
  const WindowHandle terminal = FindWindow([](const std::string& t) { return t == "A terminal"; });
  ASSERT_NE(terminal, window_system::kNoWindow);
  windows_->Activate(ideWindow_);
  std::this_thread::sleep_for(1s);

  ASSERT_EQ(SendRow(palette, 1), 0);
  ASSERT_TRUE(Eventually([&] { return TypedText(dir_.File("ide.log")) == "one"; }, 10s))
      << "the IDE received \"" << TypedText(dir_.File("ide.log")) << "\"";
  windows_->Activate(terminal);
  std::this_thread::sleep_for(3s);  // two more steps would have come by now
  EXPECT_EQ(TypedText(dir_.File("ide.log")), "one");
  EXPECT_EQ(TypedText(dir_.File("other.log")), "") << "keys went on into the window the user turned to";
}

TEST_F(PaletteEndToEnd, PaletteMinimizesWhenTheIdeLeavesTheFrontAndComesBack) {
  StartIde();
  kwimp_ = ChildProcess({KWIMP_PROGRAM, data_});
  const WindowHandle palette = FindWindow([](const std::string& t) { return t == "Kwimp on Clarion Source !"; });
  ASSERT_NE(palette, window_system::kNoWindow);
  XProbe probe(session_->Display());
  // Where the user puts the palette is where it comes back for this kind.
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(Shell("xdotool windowmove " + std::to_string(palette) + " 300 200"), 0);
  std::this_thread::sleep_for(1s);
  const auto placed = windows_->ScreenRect(palette);
  windows_->Activate(ideWindow_);

  ChildProcess other({KWIMP_FAKEIDE, "--title", "A terminal", "--log", dir_.File("other.log")});
  const WindowHandle terminal = FindWindow([](const std::string& t) { return t == "A terminal"; });
  ASSERT_NE(terminal, window_system::kNoWindow);
  windows_->Activate(terminal);
  EXPECT_TRUE(Eventually([&] { return probe.HasState(palette, "_NET_WM_STATE_HIDDEN"); }, 10s))
      << "the palette stayed up with no IDE editor in front";

  windows_->Activate(ideWindow_);
  EXPECT_TRUE(Eventually([&] { return !probe.HasState(palette, "_NET_WM_STATE_HIDDEN"); }, 10s))
      << "the palette did not come back with the IDE";
  EXPECT_EQ(windows_->Title(palette), "Kwimp on Clarion Source !");
  EXPECT_TRUE(Eventually([&] { return windows_->ScreenRect(palette) == placed; }, 5s))
      << "back at " << windows_->ScreenRect(palette).x << "," << windows_->ScreenRect(palette).y << " instead of "
      << placed.x << "," << placed.y;
}

// The palette's placement in kwimp.ini, as "x,y,width,height maximize".
std::string StoredPlacement() {
  std::string out;
  for (const char* key : {"XPosit", "YPosit", "Width", "Height"})
    out += (out.empty() ? "" : ",") + profile::Read("Main", key, "", profile::kSettingsFile);
  return out + " " + profile::Read("Main", "Maximize", "", profile::kSettingsFile);
}

void StorePlacement(const char* x, const char* y, const char* maximize) {
  profile::Write("Main", "XPosit", x, profile::kSettingsFile);
  profile::Write("Main", "YPosit", y, profile::kSettingsFile);
  profile::Write("Main", "Width", "82", profile::kSettingsFile);  // the designed size
  profile::Write("Main", "Height", "142", profile::kSettingsFile);
  profile::Write("Main", "Maximize", maximize, profile::kSettingsFile);
}

TEST_F(PaletteEndToEnd, FiveStartExitCyclesLeaveThePaletteWhereItWas) {
  StartIde();
  StorePlacement("100", "100", "No");
  std::vector<window_system::Rect> shownAt;
  for (int cycle = 0; cycle < 5; ++cycle) {
    const WindowHandle palette = StartPalette();
    ASSERT_NE(palette, window_system::kNoWindow);
    const auto r = windows_->ScreenRect(palette);
    shownAt.push_back(r);
    ASSERT_EQ(ClickAt(palette, 74, 74), 0);  // its own Exit button: 66, 68, 16, 12
    ASSERT_TRUE(Eventually([&] { return !kwimp_.Running(); }, 10s)) << "Exit did not end the program";
    EXPECT_EQ(StoredPlacement(), "100,100,82,142 No") << "after cycle " << cycle;
    EXPECT_EQ(shownAt.back(), shownAt.front()) << "cycle " << cycle << " opened at " << r.x << "," << r.y
                                               << " instead of " << shownAt.front().x << "," << shownAt.front().y;
  }
}

TEST_F(PaletteEndToEnd, AMaximizedPaletteClosesAndReopensMaximized) {
  StartIde();
  StorePlacement("100", "100", "Yes");
  XProbe probe(session_->Display());
  for (int run = 0; run < 2; ++run) {
    const WindowHandle palette = StartPalette();
    ASSERT_NE(palette, window_system::kNoWindow);
    EXPECT_TRUE(Eventually([&] { return probe.HasState(palette, "_NET_WM_STATE_MAXIMIZED_VERT"); }, 5s))
        << "run " << run << " did not open maximized";
    kill(kwimp_.pid(), SIGTERM);  // closes the way Exit does
    ASSERT_TRUE(Eventually([&] { return !kwimp_.Running(); }, 10s)) << "closing hung";
    EXPECT_EQ(StoredPlacement(), "100,100,82,142 Yes") << "after run " << run;
  }
}

TEST_F(PaletteEndToEnd, TheAboutBoxIsNoForeignWindowForTheTracking) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  // The options button (34, 68, 16, 12), then the menu's second item.
  ASSERT_EQ(ClickAt(palette, 42, 74), 0);
  ASSERT_EQ(Shell("sleep 0.5 && xdotool key Down Down Return"), 0);
  const WindowHandle about = FindWindow([](const std::string& t) { return t == "About Kwimp !"; });
  ASSERT_NE(about, window_system::kNoWindow);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == about; }, 5s));
  XProbe probe(session_->Display());
  // Three ticks; a palette that took the box for a foreign window minimizes with it and comes
  // back with the IDE in front.
  EXPECT_FALSE(Eventually([&] { return probe.HasState(palette, "_NET_WM_STATE_HIDDEN"); }, 1500ms))
      << "the palette went out of sight under its About box";
  EXPECT_EQ(windows_->Foreground(), about) << "the About box lost the front";
  EXPECT_EQ(windows_->Title(palette), "Kwimp on Clarion Source !");
}

// The kinds button's browse and form are the program's own windows: the palette stays in sight
// and keeps its kind while they are in front, and the kind typed into the form is in the library.
TEST_F(PaletteEndToEnd, TheKindsButtonAddsAKindWhileThePaletteStaysInSight) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  // The kinds button: 2, 68, 16, 12.
  ASSERT_EQ(ClickAt(palette, 10, 74), 0);
  const WindowHandle browse = FindWindow([](const std::string& t) { return t == "Kinds of Kwimps"; });
  ASSERT_NE(browse, window_system::kNoWindow);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == browse; }, 5s));
  ASSERT_EQ(Shell("xdotool key alt+i"), 0);
  const WindowHandle form = FindWindow([](const std::string& t) { return t == "Record Will Be Added  (New)"; });
  ASSERT_NE(form, window_system::kNoWindow);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == form; }, 5s));
  ASSERT_EQ(Shell("xdotool type --delay 20 EQU && xdotool key Tab && xdotool type --delay 20 Equates && "
                  "xdotool key Return"),
            0);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == browse; }, 5s));
  XProbe probe(session_->Display());
  EXPECT_FALSE(Eventually([&] { return probe.HasState(palette, "_NET_WM_STATE_HIDDEN"); }, 1500ms))
      << "the palette went out of sight under the kinds browse";
  EXPECT_EQ(windows_->Title(palette), "Kwimp on Clarion Source !");
  ASSERT_EQ(Shell("xdotool key Escape"), 0);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() != browse; }, 5s));
  // The library as the program left it.
  const std::string out = dir_.File("export");
  ASSERT_EQ(Shell(std::string(KWIMP_CLI) + " library export " + Quote(data_) + " " + Quote(out) + " >/dev/null"), 0);
  const std::string kinds = kwimp::testing::TempDir::Read(out + "/kinds.kwl");
  EXPECT_NE(kinds.find("extension = EQU\ndescription = Equates"), std::string::npos) << kinds;
}

TEST_F(PaletteEndToEnd, TheDemoStartsThePaletteOverTheStandInIde) {
  setenv("KWIMP_DEMO_DIR", dir_.File("demo").c_str(), 1);
  const std::string err = dir_.File("demo.err");
  ChildProcess demo({"bash", "-c", std::string("cd " KWIMP_SOURCE_DIR " && exec scripts/demo " KWIMP_BUILD_DIR " 2>") +
                                       Quote(err)});
  const WindowHandle palette = FindWindow([](const std::string& t) { return t == "Kwimp on Clarion Source !"; });
  ASSERT_NE(palette, window_system::kNoWindow);
  XProbe probe(session_->Display());
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(probe.HasState(palette, "_NET_WM_STATE_HIDDEN")) << "the palette is out of sight";
  EXPECT_EQ(TempDir::Read(err).find("waits for a Clarion IDE editor"), std::string::npos)
      << "the palette opened before the stand-in IDE was in front";
}

// The digits of the macro "C long line": 300 keys, three seconds at the pace of a program under Wine.
std::string LongLine() {
  std::string digits;
  for (int i = 0; i < 30; ++i) digits += "0123456789";
  return digits;
}

// Keys already handed to the keyboard stop when the user turns to another window: none arrives
// there, and the IDE keeps only what came before the switch.
TEST_F(PaletteEndToEnd, AWindowSwitchStopsTheKeysAlreadyOnTheirWay) {
  StartIde({"--class", "Wine"});
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ChildProcess other({KWIMP_FAKEIDE, "--title", "A terminal", "--no-service", "--log", dir_.File("other.log")});
  const WindowHandle terminal = FindWindow([](const std::string& t) { return t == "A terminal"; });
  ASSERT_NE(terminal, window_system::kNoWindow);
  windows_->Activate(ideWindow_);
  std::this_thread::sleep_for(1s);

  ASSERT_EQ(SendRow(palette, 2), 0);
  ASSERT_TRUE(Eventually([&] { return IdeText().size() >= 10; }, 10s)) << "the IDE received \"" << IdeText() << "\"";
  windows_->Activate(terminal);
  std::this_thread::sleep_for(5s);  // the whole line would have arrived by now
  EXPECT_EQ(TypedText(dir_.File("other.log")), "") << "keys went on into the window the user turned to";
  const std::string typed = IdeText();
  EXPECT_LT(typed.size(), LongLine().size());
  EXPECT_TRUE(LongLine().starts_with(typed)) << typed;
}

TEST_F(PaletteEndToEnd, StopLeavesTheRestOfTheMacroUntyped) {
  StartIde({"--class", "Wine"});
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(SendRow(palette, 2), 0);
  ASSERT_TRUE(Eventually([&] { return IdeText().size() >= 10; }, 10s)) << "the IDE received \"" << IdeText() << "\"";
  ASSERT_EQ(PressStop(palette), 0);
  std::this_thread::sleep_for(500ms);
  const std::string atStop = IdeText();
  // Back in the IDE, nothing of the macro may follow.
  windows_->Activate(ideWindow_);
  std::this_thread::sleep_for(4s);
  EXPECT_EQ(IdeText(), atStop);
  EXPECT_LT(atStop.size(), LongLine().size()) << "Stop came after the whole line";
  EXPECT_TRUE(LongLine().starts_with(atStop)) << atStop;
}

// «{CtrlF}{WAIT:30}find{EnterKey}{WAIT:30}after»: the IDE's own find dialog takes "find" and
// Enter, and the macro goes on in the editor.
TEST_F(PaletteEndToEnd, TheIdesOwnDialogDoesNotStopTheMacro) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(SendRow(palette, 3), 0);
  EXPECT_TRUE(Eventually([&] { return IdeText() == "\\x06find\nafter"; }, 10s))
      << "the IDE received \"" << IdeText() << "\"";
}

// «{MSG('Read me')}after» types "1" (the button) and "after", only once the IDE is in front again.
TEST_F(PaletteEndToEnd, TypingAfterAMessageWaitsForTheIde) {
  StartIde({"--class", "Wine"});
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(SendRow(palette, 4), 0);
  WindowHandle box = window_system::kNoWindow;
  ASSERT_TRUE(Eventually([&] {
    box = windows_->Foreground();
    return box != window_system::kNoWindow && box != ideWindow_ && box != palette;
  }, 10s)) << "the message box did not come up";
  std::this_thread::sleep_for(500ms);
  // It opened while the IDE was in front and the palette in the topmost band: the palette must
  // not cover it.
  XProbe probe(session_->Display());
  ASSERT_TRUE(probe.HasState(palette, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(probe.StackedAbove(box, palette)) << "the message box opened under the topmost palette";
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  EXPECT_TRUE(Eventually([&] { return IdeText() == "1after"; }, 10s)) << "the IDE received \"" << IdeText() << "\"";
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(IdeText(), "1after");  // MSG yields the button pressed
}


// The macro form from the palette: a macro added with a kind, typed into the IDE, changed and
// deleted, each state as the library export shows it.
class MacroFormEndToEnd : public PaletteEndToEnd {
 protected:
  // Clicks a point given in dialog units of a window `width` by `height` units large.
  int ClickAt(WindowHandle w, int x, int y, int width, int height) {
    const auto r = windows_->ScreenRect(w);
    return Shell("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(r.width * x / width) + " " +
                 std::to_string(r.height * y / height) + " click 1");
  }
  // The palette's buttons: "Insert" 18, "Change" 34, "Delete" 50 across, all at 56 down.
  int PressPaletteButton(WindowHandle palette, int left) { return PaletteEndToEnd::ClickAt(palette, left + 8, 62); }

  WindowHandle WaitForForm(const std::string& title) {
    const WindowHandle form = FindWindow([&](const std::string& t) { return t == title; });
    if (form != window_system::kNoWindow) Eventually([&] { return windows_->Foreground() == form; }, 10s);
    std::this_thread::sleep_for(500ms);
    return form;
  }

  // Every exported macro file, one after the other.
  std::string Exported() {
    const std::string out = dir_.File("export");
    if (Shell(std::string(KWIMP_CLI) + " library export " + Quote(data_) + " " + Quote(out) + " --force >/dev/null") != 0)
      return "export failed";
    std::string all;
    for (const auto& f : std::filesystem::directory_iterator(out + "/macros")) all += TempDir::Read(f.path().string());
    return all;
  }
  static constexpr char kNew[] = "[macro]\nid = 8\nname = Tools/Echo\nkinds = 2\n";
};

TEST_F(MacroFormEndToEnd, InsertChangeAndDeleteAMacroFromThePalette) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);

  // Insert: the name, two lines of strokes, the kind marked on its tab, OK.
  ASSERT_EQ(PressPaletteButton(palette, 18), 0);
  WindowHandle form = WaitForForm("Record Will Be Added  (New)");
  ASSERT_NE(form, window_system::kNoWindow) << "the macro form did not open";
  ASSERT_EQ(Shell("xdotool type --delay 20 Tools/Echo && xdotool key alt+s"), 0);
  // The sheet: 4, 92, 312, 120 in a form of 320 by 236 units; the text fills its page.
  ASSERT_EQ(ClickAt(form, 160, 160, 320, 236), 0);
  ASSERT_EQ(Shell("xdotool type --delay 20 hello && xdotool key Return && xdotool type --delay 20 world"), 0);
  // From the text back to the tabs, on to "Kind", and a click on its first row, under the
  // list's header, ticks it.
  ASSERT_EQ(Shell("xdotool key shift+Tab Right"), 0);
  ASSERT_EQ(ClickAt(form, 100, 122, 320, 236), 0);
  ASSERT_EQ(ClickAt(form, 183, 225, 320, 236), 0);  // "OK"
  EXPECT_TRUE(Eventually([&] { return Exported().find(std::string(kNew) + "strokes <<<\nhello\nworld\n>>>") != std::string::npos; }, 10s))
      << Exported();

  // The tree holds the branch "Tools" after the six macros of the kind, and the new macro under
  // it; the row after the branch is sent.
  windows_->Activate(ideWindow_);
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(SendRow(palette, 7), 0);
  EXPECT_TRUE(Eventually([&] { return IdeText() == "hello \nworld"; }, 10s)) << "the IDE received \"" << IdeText() << "\"";

  // Change: the new macro is still selected; one more word at the end of the strokes.
  ASSERT_EQ(PressPaletteButton(palette, 34), 0);
  form = WaitForForm("Record Will Be Changed  (Tools/Echo)");
  ASSERT_NE(form, window_system::kNoWindow) << "the macro form did not open for the change";
  ASSERT_EQ(Shell("xdotool key alt+s"), 0);
  ASSERT_EQ(ClickAt(form, 160, 160, 320, 236), 0);
  ASSERT_EQ(Shell("xdotool key ctrl+End && xdotool type --delay 20 ' again'"), 0);
  ASSERT_EQ(ClickAt(form, 183, 225, 320, 236), 0);
  EXPECT_TRUE(Eventually([&] { return Exported().find(std::string(kNew) + "strokes <<<\nhello\nworld again\n>>>") != std::string::npos; }, 10s))
      << Exported();

  // Delete, confirmed on the box's "OK" (its default is "Cancel").
  ASSERT_EQ(PressPaletteButton(palette, 50), 0);
  const WindowHandle confirm = WaitForForm("Confirm Delete");
  ASSERT_NE(confirm, window_system::kNoWindow) << "no confirmation";
  ASSERT_EQ(Shell("xdotool key shift+Tab Return"), 0);
  EXPECT_TRUE(Eventually([&] { return Exported().find("Tools/Echo") == std::string::npos; }, 10s)) << Exported();
  EXPECT_NE(Exported().find("name = A counted loop"), std::string::npos);
}

// A second start while the macro form is open brings the form forward, as it is: the name typed
// is kept, no Options window comes up, and OK saves the macro.
TEST_F(MacroFormEndToEnd, ASecondStartKeepsTheOpenFormAndItsText) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(PressPaletteButton(palette, 18), 0);
  const WindowHandle form = WaitForForm("Record Will Be Added  (New)");
  ASSERT_NE(form, window_system::kNoWindow) << "the macro form did not open";
  ASSERT_EQ(Shell("xdotool type --delay 20 Tools/Kept"), 0);

  ASSERT_TRUE(StartAgain());
  XProbe probe(session_->Display());
  EXPECT_TRUE(probe.OnScreen(form)) << "the second start ended the form";
  EXPECT_EQ(WindowsOnScreen("Kwimp Options"), 0);
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == form; }, 5s));
  ASSERT_EQ(ClickAt(form, 183, 225, 320, 236), 0);  // "OK"
  EXPECT_TRUE(Eventually([&] { return Exported().find("name = Tools/Kept\n") != std::string::npos; }, 10s))
      << Exported();
}

// A second start opens the Options window in place of the palette; a third one while it is open
// brings that window forward with the text typed into it, instead of a second Options window.
TEST_F(PaletteEndToEnd, ASecondStartShowsOptionsInThePalettesPlaceAndAThirdKeepsIt) {
  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  windows_->Activate(ideWindow_);
  ASSERT_TRUE(StartAgain());
  const WindowHandle options = FindWindow([](const std::string& t) { return t == "Kwimp Options"; });
  ASSERT_NE(options, window_system::kNoWindow) << "the hand-over did not open the Options window";
  XProbe probe(session_->Display());
  EXPECT_TRUE(Eventually([&] { return !probe.OnScreen(palette); }, 5s)) << "the palette stayed up behind Options";
  ASSERT_TRUE(Eventually([&] { return windows_->Foreground() == options; }, 5s));
  ASSERT_EQ(Shell("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 'Not yet saved'"), 0);

  ASSERT_TRUE(StartAgain());
  EXPECT_EQ(WindowsOnScreen("Kwimp Options"), 1);
  EXPECT_TRUE(probe.OnScreen(options)) << "the third start ended the Options window";
  EXPECT_TRUE(Eventually([&] { return windows_->Foreground() == options; }, 5s));
  ASSERT_EQ(Shell("xdotool key Return"), 0);  // the name typed before the third start is accepted
  EXPECT_TRUE(Eventually([] { return profile::Read("Identification", "Me", "", profile::kSettingsFile) == "Not yet saved"; }, 5s))
      << "kwimp.ini holds \"" << profile::Read("Identification", "Me", "", profile::kSettingsFile) << "\"";

  ASSERT_EQ(Shell("xdotool key Escape"), 0);  // "Close"
  EXPECT_TRUE(Eventually([&] { return probe.OnScreen(palette); }, 5s)) << "the palette did not come back";
  EXPECT_TRUE(Eventually([&] { return !probe.OnScreen(options); }, 5s));
  ASSERT_EQ(Shell("xdotool mousemove --window " + std::to_string(palette) + " 50 30 click 1"), 0);
  EXPECT_TRUE(kwimp_.Running());
  ASSERT_EQ(ClickAt(palette, 74, 74), 0);  // the palette answers: its own Exit
  EXPECT_TRUE(Eventually([&] { return !kwimp_.Running(); }, 10s)) << "the palette no longer answers";
}

// The very first start with no IDE running shows the Options window; the topmost palette is out
// of sight meanwhile, so it cannot cover the window's boxes and buttons.
TEST_F(PaletteEndToEnd, WithNoIdeRunningOptionsOpensInThePalettesPlace) {
  kwimp_ = ChildProcess({KWIMP_PROGRAM, data_});
  const WindowHandle options = FindWindow([](const std::string& t) { return t == "Kwimp Options"; });
  ASSERT_NE(options, window_system::kNoWindow) << "no Options window without an IDE";
  XProbe probe(session_->Display());
  ASSERT_TRUE(Eventually([&] { return probe.OnScreen(options); }, 5s));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(WindowsOnScreen("Kwimp !"), 0) << "the palette is on the screen with the Options window";
  EXPECT_TRUE(probe.OnScreen(options));
}

// "/O" shows only the Options window; the name accepted there is what {ME} types in the next run.
TEST_F(PaletteEndToEnd, TheNameSetInOptionsIsTypedByTheNextMacro) {
  kwimp_ = ChildProcess({KWIMP_PROGRAM, data_, "/O"});
  const WindowHandle options = FindWindow([](const std::string& t) { return t == "Kwimp Options"; });
  ASSERT_NE(options, window_system::kNoWindow) << "/O did not show the Options window";
  EXPECT_EQ(FindWindow([](const std::string& t) { return t.starts_with("Kwimp on") || t == "Kwimp !"; }, 1s),
            window_system::kNoWindow) << "the palette showed too";
  windows_->Activate(options);
  ASSERT_TRUE(Eventually([&] { return windows_->Foreground() == options; }, 5s));
  ASSERT_EQ(Shell("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 'Ann Lee' && xdotool key Return"), 0);
  ASSERT_TRUE(Eventually([] { return profile::Read("Identification", "Me", "", profile::kSettingsFile) == "Ann Lee"; }, 5s))
      << "kwimp.ini holds \"" << profile::Read("Identification", "Me", "", profile::kSettingsFile) << "\"";
  ASSERT_EQ(Shell("xdotool key Escape"), 0);
  ASSERT_TRUE(Eventually([&] { return !kwimp_.Running(); }, 10s)) << "closing the Options window did not end /O";

  StartIde();
  const WindowHandle palette = StartPalette();
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(SendRow(palette, 5), 0);
  EXPECT_TRUE(Eventually([&] { return IdeText() == "by Ann Lee."; }, 10s)) << "the IDE received \"" << IdeText() << "\"";
}

}  // namespace
}  // namespace kwimp::testing
