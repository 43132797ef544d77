// The Windows program for real: Kwimp.exe from its laid-out folder and the Win32 stand-in IDE,
// under Wine on a display with a window manager, as a user's desktop has, driven from outside
// with xdotool the way a user works.
//   KWIMP_WINDOWS_PROGRAM  Kwimp.exe in its folder (dist/windows)
//   KWIMP_WIN32_STAND_IN   the Win32 stand-in IDE, fakeide.exe
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mainwin/macro_tree.h"
#include "platform/profile.h"
#include "platform/x11/x11_window_system.h"
#include "tests/cli/run_cli.h"
#include "tests/e2e/macro_layout.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/eventually.h"
#include "tests/support/find_window.h"
#include "tests/support/palette_point.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using window_system::WindowHandle;

constexpr char kIdeTitle[] = "Clarion for Windows (E2E.APP)";
constexpr char kDeveloper[] = "Ann Lee";

std::string Required(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The name Wine gives a file of this machine.
std::string WindowsName(const std::filesystem::path& path) {
  std::string out = "Z:" + path.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// The local time as kwimp-cli eval takes it.
std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

class WineProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartSession(false); }
  // A session of its own for each suite: with a window manager on the display, or with Wine's
  // own desktop, where Wine manages the windows itself.
  static void StartSession(bool desktop) {
    ownDesktop = desktop;
    sessionDir = new TempDir();
    if (program().empty() || standIn().empty()) return;
    // The stand-in takes its C++ runtime DLLs from the program's folder, which has the same ones.
    std::filesystem::create_directories(Session());
    TempDir::Write(Session() + "/dll-folders", WindowsName(std::filesystem::path(program()).parent_path()) + "\n");
    const std::string start = std::string(KWIMP_SOURCE_DIR) + "/scripts/wine-session start " + Quote(Session());
    startError = Shell(desktop ? "KWIMP_WINE_DESKTOP=1024x768 " + start : start + " --window-manager") == 0
                     ? ""
                     : "the Wine session did not start";
    std::string display = TempDir::Read(Session() + "/display");
    while (!display.empty() && display.back() == '\n') display.pop_back();
    setenv("DISPLAY", (":" + display).c_str(), 1);
  }
  static void TearDownTestSuite() {
    Shell(std::string(KWIMP_SOURCE_DIR) + "/scripts/wine-session stop " + Quote(Session()));
    delete sessionDir;
    sessionDir = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(program().empty() || standIn().empty())
        << "KWIMP_WINDOWS_PROGRAM and KWIMP_WIN32_STAND_IN must name Kwimp.exe and fakeide.exe";
    ASSERT_TRUE(startError.empty()) << startError;
    windows_ = std::make_unique<x11::X11WindowSystem>();
    ASSERT_TRUE(windows_->Connected());
    std::filesystem::create_directories(dir_.path() / "profile");
    TempDir::Write(dir_.File("profile/kwimp.ini"), std::string("[Identification]\r\nMe=") + kDeveloper + "\r\n");
  }
  void TearDown() override {
    kwimp_.Stop();
    others_.clear();
    ide_.Stop();
    // Whatever is left of this test's programs goes before the next test starts its own.
    Eventually([&] { return FindWindow([](const std::string& t) { return t.starts_with("Kwimp"); }, 0ms) == 0; }, 5s);
  }

  static std::string program() { return Required("KWIMP_WINDOWS_PROGRAM"); }
  static std::string standIn() { return Required("KWIMP_WIN32_STAND_IN"); }
  static std::string Session() { return sessionDir->File("session"); }

  static std::vector<std::string> Wine(const std::vector<std::string>& args) {
    std::vector<std::string> out{KWIMP_SOURCE_DIR "/scripts/wine-session", "run", Session()};
    out.insert(out.end(), args.begin(), args.end());
    return out;
  }
  // The program's output, the sound system's complaints among it, goes to `log`.
  static std::vector<std::string> Logged(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> out{"sh", "-c", "exec \"$@\" >>" + Quote(log) + " 2>&1", "sh"};
    out.insert(out.end(), args.begin(), args.end());
    return out;
  }
  static std::string WineLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : Wine(args)) line += (line.empty() ? "" : " ") + Quote(a);
    return line;
  }
  static std::string WineCommand(const std::vector<std::string>& args) { return WineLine(args) + " >/dev/null 2>&1"; }

  // A data directory built from a library folder of this source tree.
  std::string Library(const std::string& folder) {
    const std::string data = dir_.File("data");
    EXPECT_EQ(RunCli(dir_, {"library", "build", KWIMP_SOURCE_DIR "/" + folder, data}).exit, 0);
    EXPECT_EQ(RunCli(dir_, {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", data}).exit, 0);
    return data;
  }

  WindowHandle FindWindow(const std::function<bool(const std::string&)>& title,
                          std::chrono::milliseconds timeout = 30s) {
    return testing::FindWindow(*windows_, title, timeout);
  }
  WindowHandle FindTitled(const std::string& title, std::chrono::milliseconds timeout = 30s) {
    return FindWindow([&](const std::string& t) { return t == title; }, timeout);
  }

  // The stand-in with one document; its editor's text is dumped to editor.txt, its keys logged.
  void StartIde(const std::string& document) {
    ide_ = ChildProcess(Logged(Wine({standIn(), "--title", kIdeTitle, "--child", "ClaWin0400000_3=" + document, "--dump",
                              WindowsName(dir_.path() / "editor.txt"), "--control", WindowsName(dir_.path() / "control"),
                              "--log", WindowsName(dir_.path() / "ide.log")}),
                               dir_.File("ide.out")));
    ASSERT_TRUE(ownDesktop ? Eventually([&] { return ClientRectOf(kIdeTitle).width > 0; }, 30s)
                           : FindTitled(kIdeTitle) != window_system::kNoWindow)
        << "the stand-in IDE did not show";
  }
  // Applies control lines: "child1=TITLE" switches the document, "text=..." resets the editor.
  void ControlIde(const std::string& lines) {
    TempDir::Write(dir_.File("control"), lines);
    ASSERT_EQ(Shell(WineCommand({standIn(), "--send", "reload", kIdeTitle})), 0);
  }
  std::string IdeText() {
    std::filesystem::remove(dir_.path() / "editor.txt");
    EXPECT_EQ(Shell(WineCommand({standIn(), "--send", "dump", kIdeTitle})), 0);
    return TempDir::Read(dir_.File("editor.txt"));
  }
  std::uintmax_t IdeLogSize() {
    std::error_code e;
    const auto size = std::filesystem::file_size(dir_.path() / "ide.log", e);
    return e ? 0 : size;
  }

  // Starts Kwimp.exe on `data`, waits for its palette titled `title`, and turns back to the IDE,
  // as the window manager gives the new window the focus.
  WindowHandle StartPalette(const std::string& data, const std::string& title = "Kwimp on Clarion Source !") {
    setenv("KWIMP_PROFILE_DIR", WindowsName(dir_.path() / "profile").c_str(), 1);
    return StartProgram({program(), WindowsName(data)}, title);
  }
  // Starts the program with `words` and waits for its palette, as StartPalette does.
  WindowHandle StartProgram(const std::vector<std::string>& words, const std::string& title = "Kwimp on Clarion Source !") {
    kwimp_ = ChildProcess(Logged(Wine(words), dir_.File("kwimp.log")));
    const WindowHandle palette = FindTitled(title, 60s);
    // The window manager may still be placing the new window: clicks wait until it stands still.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Shell("xdotool windowactivate --sync " + std::to_string(FindTitled(kIdeTitle))), 0);
    std::this_thread::sleep_for(500ms);
    return palette;
  }

  // The palette's client area in screen coordinates, from the Windows side: Wine draws the
  // window's frame inside its X window. Empty while it is minimized.
  window_system::Rect ClientRect(WindowHandle window) { return ClientRectOf(windows_->Title(window)); }
  window_system::Rect ClientRectOf(const std::string& title) {
    const std::string line = WineLine({standIn(), "--client-rect", title}) + " 2>/dev/null";
    std::FILE* answer = popen(line.c_str(), "r");
    std::string said;
    char buffer[256];
    while (answer && std::fgets(buffer, sizeof buffer, answer)) said += buffer;
    if (answer) pclose(answer);
    window_system::Rect r;
    if (std::sscanf(said.c_str(), "%d %d %d %d", &r.x, &r.y, &r.width, &r.height) != 4 || r.height <= 0) r.width = 0;
    return r;
  }

  // Clicks the palette at (x, y) in dialog units of its designed 82 by 142.
  int ClickAt(WindowHandle palette, int x, int y, int button = 1) {
    window_system::Rect r;
    if (!Eventually([&] { return (r = ClientRect(palette)).width > 0; })) {
      ADD_FAILURE() << "the palette \"" << windows_->Title(palette) << "\" shows no client area";
      return -1;
    }
    const auto [px, py] = PalettePoint(r.width, r.height, x, y);
    return Shell("xdotool mousemove " + std::to_string(r.x + px) + " " + std::to_string(r.y + py) + " click " +
                 std::to_string(button));
  }
  int ToggleExpandAll(WindowHandle palette) { return ClickAt(palette, 74, 29); }
  // Selects the tree's row `row` (0 is the first) by keyboard and presses the send button.
  int SendRow(WindowHandle palette, std::size_t row) {
    if (ClickAt(palette, 42, 19) != 0) return -1;
    std::string keys = "Home";
    for (std::size_t i = 0; i < row; ++i) keys += " Down";
    if (Shell("xdotool key --delay 10 " + keys) != 0) return -1;
    return ClickAt(palette, 10, 29);
  }
  // Accepts the parameter prompt as it opens, with what it shows.
  bool AcceptPrompt() {
    const WindowHandle prompt = FindTitled("Kwimp !", 15s);
    return prompt != window_system::kNoWindow && Shell("xdotool key Return") == 0;
  }
  // Waits until keys have arrived in the IDE and no more come.
  void WaitUntilTypingEnds(std::uintmax_t logBefore) {
    Eventually([&] { return IdeLogSize() > logBefore; }, 15s);
    for (std::uintmax_t size = IdeLogSize();;) {
      std::this_thread::sleep_for(700ms);
      const std::uintmax_t now = IdeLogSize();
      if (now == size) return;
      size = now;
    }
  }

  static inline TempDir* sessionDir = nullptr;
  static inline std::string startError;
  static inline bool ownDesktop = false;
  TempDir dir_;
  std::unique_ptr<x11::X11WindowSystem> windows_;
  ChildProcess ide_, kwimp_;
  std::vector<ChildProcess> others_;
};

TEST_F(WineProgram, ShowsItselfAboveTheIdeAndFollowsTheKindOfItsDocument) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = StartPalette(Library("tests/wine/library"));
  ASSERT_NE(palette, window_system::kNoWindow) << "no palette on the CLW document's kind";
  EXPECT_EQ(Shell("xprop -id " + std::to_string(palette) + " _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"), 0)
      << "the palette is not kept above other windows";

  ControlIde("child1=C:\\SRC\\GLOBALS.INC\n");
  EXPECT_NE(FindTitled("Kwimp on Include File !", 10s), window_system::kNoWindow) << "the INC document's kind";
  ControlIde("child1=C:\\SRC\\MAIN.CLW\n");
  EXPECT_NE(FindTitled("Kwimp on Clarion Source !", 10s), window_system::kNoWindow) << "back on the CLW document";
}

// The prompt's closing gives the window manager's focus to the palette, after the IDE was
// brought forward: the keys must still reach the IDE.
TEST_F(WineProgram, TypesAMacroWithTheParameterEnteredInItsPrompt) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = StartPalette(Library("tests/wine/library"));
  ASSERT_NE(palette, window_system::kNoWindow);
  ASSERT_EQ(ClickAt(palette, 42, 19, 3), 0);  // the right button on the first row sends it
  ASSERT_NE(FindTitled("Kwimp !", 15s), window_system::kNoWindow) << "the parameter prompt did not open";
  ASSERT_EQ(Shell("xdotool key --clearmodifiers ctrl+a && xdotool type --delay 30 Idx && xdotool key Return"), 0);
  const std::vector<std::string> expected{"LOOP Idx = 1 TO 3", "  x += Idx", "END"};
  std::string text;
  EXPECT_TRUE(Eventually([&] { return WithoutTrailingBlanks(SplitLines(text = IdeText(), "\n")) == expected; }, 20s))
      << "the IDE holds \"" << text << "\"";
}

// The user turns to another program (the palette goes down), then clicks back into the IDE's
// editor and types on: the palette comes back above the IDE, and every key reaches the IDE.
TEST_F(WineProgram, AClickBackIntoTheIdeKeepsTheFocusThere) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = StartPalette(Library("tests/wine/library"));
  ASSERT_NE(palette, window_system::kNoWindow);
  const WindowHandle ide = FindTitled(kIdeTitle);
  others_.push_back(ChildProcess(Logged(Wine({standIn(), "--no-service", "--title", "A terminal", "--child",
                                              "Edit=notes", "--log", WindowsName(dir_.path() / "other.log")}),
                                        dir_.File("other.out"))));
  const WindowHandle terminal = FindTitled("A terminal");
  ASSERT_NE(terminal, window_system::kNoWindow);
  ASSERT_EQ(Shell("xdotool windowmove " + std::to_string(terminal) + " 700 520"), 0);  // off the IDE's editor
  window_system::Rect editor;
  ASSERT_TRUE(Eventually([&] { return (editor = ClientRect(ide)).width > 0; })) << "no client area of the IDE";
  const std::string intoEditor = "xdotool mousemove " + std::to_string(editor.x + editor.width * 3 / 4) + " " +
                                 std::to_string(editor.y + editor.height * 3 / 4) + " click 1";
  for (const std::string word : {"xyz", "uvw", "rst"}) {
    SCOPED_TRACE(word);
    ASSERT_EQ(Shell("xdotool windowactivate " + std::to_string(terminal)), 0);
    ASSERT_TRUE(Eventually([&] { return ClientRect(palette).width == 0; })) << "the palette stayed up";
    ASSERT_NO_FATAL_FAILURE(ControlIde("text=\n"));
    ASSERT_EQ(Shell(intoEditor), 0);
    ASSERT_TRUE(Eventually([&] { return ClientRect(palette).width > 0; })) << "the palette did not come back";
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(Shell("xdotool type --delay 50 " + word), 0);
    std::string text;
    EXPECT_TRUE(Eventually([&] { return (text = IdeText()) == word; }, 5s)) << "the IDE holds \"" << text << "\"";
  }
  EXPECT_EQ(Shell("xprop -id " + std::to_string(palette) + " _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"), 0)
      << "the palette is not kept above the IDE";
  std::fprintf(stderr, "%s\n", TempDir::Read(dir_.File("kwimp.log")).c_str());
}

TEST_F(WineProgram, ASwitchToAnotherWindowStopsTheMacroWithNoKeyThere) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = StartPalette(Library("tests/wine/library"));
  ASSERT_NE(palette, window_system::kNoWindow);
  others_.push_back(ChildProcess(Logged(Wine({standIn(), "--no-service", "--title", "A terminal", "--child",
                                              "Edit=notes", "--log", WindowsName(dir_.path() / "other.log")}),
                                        dir_.File("other.out"))));
  const WindowHandle terminal = FindTitled("A terminal");
  ASSERT_NE(terminal, window_system::kNoWindow);
  // The new window in front is no IDE: the palette goes down, and comes back with the IDE.
  ASSERT_TRUE(Eventually([&] { return ClientRect(palette).width == 0; })) << "the palette stayed up";
  ASSERT_EQ(Shell("xdotool windowactivate --sync " + std::to_string(FindTitled(kIdeTitle))), 0);
  ASSERT_TRUE(Eventually([&] { return ClientRect(palette).width > 0; })) << "the palette did not come back";
  std::this_thread::sleep_for(1s);

  ASSERT_EQ(SendRow(palette, 1), 0);  // "one", a second's pause, "two", another, "three"
  std::string text;
  ASSERT_TRUE(Eventually([&] { return (text = IdeText()) == "one"; }, 15s)) << "the IDE holds \"" << text << "\"";
  ASSERT_EQ(Shell("xdotool windowactivate " + std::to_string(terminal)), 0);
  std::this_thread::sleep_for(4s);  // both other words would have come by now
  EXPECT_EQ(IdeText(), "one");
  EXPECT_EQ(TempDir::Read(dir_.File("other.log")).find("char"), std::string::npos)
      << "keys went on into the window the user turned to:\n" << TempDir::Read(dir_.File("other.log"));
}

TEST_F(WineProgram, ASecondStartHandsOverToTheRunningCopy) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const std::string data = Library("tests/wine/library");
  ASSERT_NE(StartPalette(data), window_system::kNoWindow);
  EXPECT_EQ(Shell("timeout 60 " + WineCommand({program(), WindowsName(data)})), 0)
      << "the second copy did not hand over and end";
  EXPECT_TRUE(kwimp_.Running()) << "the first copy ended";
  int palettes = 0;
  for (WindowHandle w : windows_->TopLevelWindows()) palettes += windows_->Title(w).starts_with("Kwimp on ");
  EXPECT_EQ(palettes, 1);
}

// The uninstaller's switch: no window, Kwimp's entries out of both IDE files (found through the
// system profile, which the profile directory holds here), exit status 0; 1 when a file does not
// take the change.
TEST_F(WineProgram, UnhookTakesKwimpsEntriesOutOfBothIdeFiles) {
  const std::filesystem::path c4 = dir_.path() / "C4" / "BIN", cw20 = dir_.path() / "CW20" / "BIN";
  std::filesystem::create_directories(c4);
  std::filesystem::create_directories(cw20);
  TempDir::Write(dir_.File("profile/win.ini"), "[Clarion 4]\r\nworkdir=" + WindowsName(c4) + "\\\r\n" +
                                                   "[Clarion for Windows V2.0]\r\nworkdir=" + WindowsName(cw20) +
                                                   "\\\r\n");
  const std::string hooked =
      "[User Applications]\r\nKWIMP=C:\\KW\\KWIMP.EXE C:\\KW\r\n[User Menus]\r\n1=a|A\r\n2=&Kwimp!|KWIMP\r\n";
  TempDir::Write((c4 / "CLARION4.INI").string(), hooked);
  TempDir::Write((cw20 / "CW20.INI").string(), hooked);
  setenv("KWIMP_PROFILE_DIR", WindowsName(dir_.path() / "profile").c_str(), 1);
  EXPECT_EQ(Shell("timeout 60 " + WineCommand({program(), "/UNHOOK"})), 0);
  for (const auto& file : {c4 / "CLARION4.INI", cw20 / "CW20.INI"}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(profile::Read("User Applications", "KWIMP", "<none>", file.string()), "");
    EXPECT_EQ(profile::Read("User Menus", "2", "<none>", file.string()), "");
    EXPECT_EQ(profile::Read("User Menus", "1", "<none>", file.string()), "a|A");
  }
  EXPECT_EQ(FindWindow([](const std::string& t) { return t.starts_with("Kwimp"); }, 0ms), window_system::kNoWindow);

  TempDir::Write((c4 / "CLARION4.INI").string(), hooked);
  std::filesystem::permissions(c4 / "CLARION4.INI", std::filesystem::perms(0444));
  EXPECT_EQ(Shell("timeout 60 " + WineCommand({program(), "/unhook"})), 1) << "a file that kept the entry";
  EXPECT_EQ(profile::Read("User Applications", "KWIMP", "", (c4 / "CLARION4.INI").string()), "C:\\KW\\KWIMP.EXE C:\\KW");
}

// A macro's own message box opens while the IDE is in front and the palette is in the topmost
// band: it must open above the palette, not under it.
TEST_F(WineProgram, AMacrosMessageBoxOpensAboveTheTopmostPalette) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = StartPalette(Library("tests/wine/library"));
  ASSERT_NE(palette, window_system::kNoWindow);
  const WindowHandle ide = FindTitled(kIdeTitle);
  ASSERT_EQ(SendRow(palette, 2), 0);  // "{MSG('Read me')}after"
  WindowHandle box = window_system::kNoWindow;
  ASSERT_TRUE(Eventually([&] {
    box = windows_->Foreground();
    return box != window_system::kNoWindow && box != ide && box != palette;
  }, 15s)) << "the message box did not come up";
  std::this_thread::sleep_for(1s);
  XProbe probe(std::getenv("DISPLAY"));
  ASSERT_TRUE(probe.HasState(palette, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(probe.StackedAbove(box, palette)) << "the message box opened under the topmost palette";
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  std::string text;
  EXPECT_TRUE(Eventually([&] { return (text = IdeText()) == "1after"; }, 15s)) << "the IDE holds \"" << text << "\"";
}

// With no IDE running the first start shows the Options window in place of the topmost palette,
// which would cover its boxes; a second start meanwhile keeps that window, and once it is closed
// the palette comes back with the IDE and answers its buttons.
TEST_F(WineProgram, WithNoIdeOptionsTakesThePalettesPlaceAndASecondStartKeepsIt) {
  const std::string data = Library("tests/wine/library");
  setenv("KWIMP_PROFILE_DIR", WindowsName(dir_.path() / "profile").c_str(), 1);
  kwimp_ = ChildProcess(Logged(Wine({program(), WindowsName(data)}), dir_.File("kwimp.log")));
  const WindowHandle options = FindTitled("Kwimp Options", 60s);
  ASSERT_NE(options, window_system::kNoWindow) << "no Options window without an IDE";
  XProbe probe(std::getenv("DISPLAY"));
  const auto palettesOnScreen = [&] {
    int n = 0;
    for (WindowHandle w : windows_->TopLevelWindows())
      n += windows_->Title(w).starts_with("Kwimp") && windows_->Title(w) != "Kwimp Options" && probe.OnScreen(w);
    return n;
  };
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(palettesOnScreen(), 0) << "the palette is on the screen with the Options window";

  EXPECT_EQ(Shell("timeout 60 " + WineCommand({program(), WindowsName(data)})), 0)
      << "the second copy did not hand over and end";
  std::this_thread::sleep_for(1s);
  int optionsWindows = 0;
  for (WindowHandle w : windows_->TopLevelWindows())
    optionsWindows += windows_->Title(w) == "Kwimp Options" && probe.OnScreen(w);
  EXPECT_EQ(optionsWindows, 1);
  EXPECT_TRUE(probe.OnScreen(options)) << "the second start ended the Options window";

  ASSERT_EQ(Shell("xdotool windowactivate --sync " + std::to_string(options) + " && sleep 0.5 && xdotool key Escape"), 0);
  ASSERT_TRUE(Eventually([&] { return !probe.OnScreen(options); }, 10s)) << "Options did not close";
  StartIde("C:\\SRC\\MAIN.CLW");
  const WindowHandle palette = FindTitled("Kwimp on Clarion Source !", 30s);
  ASSERT_NE(palette, window_system::kNoWindow) << "the palette did not come back with the IDE";
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(ClickAt(palette, 74, 74), 0);  // its own Exit
  EXPECT_TRUE(Eventually([&] { return !kwimp_.Running(); }, 20s)) << "the palette no longer answers";
}

// A user's first start: the data directory is not there yet (a second account, a folder the
// user removed). Kwimp makes it and lays out the supplied library from its own folder.
TEST_F(WineProgram, StartsOnAMissingDataDirectoryWithTheSuppliedLibrary) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const std::filesystem::path data = dir_.path() / "Jörg" / "AppData" / "Kwimp";
  EXPECT_NE(StartPalette(data.string()), window_system::kNoWindow)
      << "no palette on a data directory that was missing:\n" << TempDir::Read(dir_.File("kwimp.log"));
  EXPECT_TRUE(std::filesystem::exists(data / "macro2.TPS"));
  EXPECT_TRUE(std::filesystem::exists(data / "KEYSTROKE.TPS"));
}

// A portable copy started with no data directory keeps its library in Data and kwimp.ini
// beside itself.
TEST_F(WineProgram, APortableCopyKeepsItsDataAndSettingsBesideItself) {
  StartIde("C:\\SRC\\MAIN.CLW");
  const std::filesystem::path copy = dir_.path() / "Pörtable";
  std::filesystem::copy(std::filesystem::path(program()).parent_path(), copy, std::filesystem::copy_options::recursive);
  TempDir::Write((copy / "kwimp.portable").string(), "");
  unsetenv("KWIMP_PROFILE_DIR");
  EXPECT_NE(StartProgram({(copy / "Kwimp.exe").string()}), window_system::kNoWindow)
      << "no palette from the portable copy:\n" << TempDir::Read(dir_.File("kwimp.log"));
  EXPECT_TRUE(std::filesystem::exists(copy / "Data" / "macro2.TPS"));
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(copy / "kwimp.ini"); }, 5s)) << "no kwimp.ini beside it";
}

// In Wine's own desktop, which stacks and activates the windows itself.
class WineDesktop : public WineProgram {
 protected:
  static void SetUpTestSuite() { StartSession(true); }

  // Whether the palette is drawn above the IDE: Wine's desktop stacks its windows as X windows
  // of its own, which xwininfo lists from the top down.
  static bool PaletteDrawnAboveIde() {
    const std::string order = "xwininfo -root -tree | grep -F -e '\"Kwimp on ' -e '\"" + std::string(kIdeTitle) +
                              "' | head -1 | grep -qF '\"Kwimp on '";
    return Shell(order) == 0;
  }
};

// The user turns to another program (the palette goes down), then clicks back into the IDE's
// editor: the palette comes back above the IDE, and the keys go into the IDE.
TEST_F(WineDesktop, AClickBackIntoTheIdeKeepsThePaletteAboveItAndTheKeysInIt) {
  StartIde("C:\\SRC\\MAIN.CLW");
  setenv("KWIMP_PROFILE_DIR", WindowsName(dir_.path() / "profile").c_str(), 1);
  kwimp_ = ChildProcess(Logged(Wine({program(), WindowsName(Library("tests/wine/library"))}), dir_.File("kwimp.log")));
  const std::string paletteTitle = "Kwimp on Clarion Source !";
  ASSERT_TRUE(Eventually([&] { return ClientRectOf(paletteTitle).width > 0; }, 60s)) << "no palette";
  window_system::Rect editor = ClientRectOf(kIdeTitle);
  ASSERT_GT(editor.width, 0) << "no client area of the IDE";
  const std::string intoEditor = "xdotool mousemove " + std::to_string(editor.x + editor.width / 4) + " " +
                                 std::to_string(editor.y + editor.height / 2) + " click 1";
  ASSERT_EQ(Shell(intoEditor), 0);  // a new palette takes the focus when it first shows
  for (const std::string word : {"xyz", "uvw"}) {
    SCOPED_TRACE(word);
    others_.push_back(ChildProcess(Logged(Wine({standIn(), "--no-service", "--title", "A terminal"}), dir_.File("other.out"))));
    ASSERT_TRUE(Eventually([&] { return ClientRectOf(paletteTitle).width == 0; })) << "the palette stayed up";
    ASSERT_EQ(Shell(WineCommand({standIn(), "--move", "A terminal", "700", "520"})), 0);  // off the IDE's editor
    ASSERT_NO_FATAL_FAILURE(ControlIde("text=\n"));
    ASSERT_EQ(Shell(intoEditor), 0);
    ASSERT_TRUE(Eventually([&] { return ClientRectOf(paletteTitle).width > 0; })) << "the palette did not come back";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(PaletteDrawnAboveIde()) << "the palette is drawn behind the IDE";
    ASSERT_EQ(Shell("xdotool type --delay 50 " + word), 0);
    std::string text;
    EXPECT_TRUE(Eventually([&] { return (text = IdeText()) == word; }, 5s)) << "the IDE holds \"" << text << "\"";
    others_.back().Stop();
  }
}

// Each document's kind lists its own macros; these four cover the whole supplied library.
struct Document {
  std::string file, name, extension;
  int kind;
  std::string kindName;
};
const Document kDocuments[] = {{"C:\\SRC\\MAIN.CLW", "MAIN", "CLW", 2, "Clarion Source"},
                               {"C:\\SRC\\GLOBALS.INC", "GLOBALS", "INC", 4, "Include File"},
                               {"C:\\SRC\\CHAIN.TPL", "CHAIN", "TPL", 1, "Template"},
                               {"C:\\SRC\\README.TXT", "README", "TXT", 9, "Text"}};

// The rows the palette shows for a kind with every branch expanded: where each macro stands.
std::map<std::string, std::size_t> RowsOfKind(const std::vector<store::LibraryMacro>& macros, int kind) {
  std::vector<mainwin::ListedMacro> listed;
  for (const auto& m : macros)
    if (std::count(m.kinds.begin(), m.kinds.end(), kind)) listed.push_back({m.record.name, true, "", ""});
  std::vector<mainwin::MacroTreeRow> rows = mainwin::MacroRows(listed);
  mainwin::ExpansionMemory memory;
  mainwin::BuildTree(rows, memory);
  mainwin::ApplyExpandAll(rows, true, memory);
  std::map<std::string, std::size_t> at;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].IsSendable()) at[rows[i].FullName] = i;
  return at;
}

std::vector<std::pair<std::string, std::string>> ValuesFor(const Document& d) {
  return {{"ME", kDeveloper},        {"AppName", "E2E"},       {"AppFile", "E2E.APP"}, {"SrceName", d.name},
          {"SrcePath", "C:\\SRC\\"}, {"SrceExt", d.extension}, {"SrceFile", d.file}};
}

TEST_F(WineProgram, TypesEveryMacroOfTheSuppliedLibraryAsItIsLaidOut) {
  const auto macros = SuppliedMacros();
  ASSERT_GE(macros.size(), 60u) << "the supplied library is not all there";
  StartIde(kDocuments[0].file);
  const WindowHandle palette = StartPalette(Library("resources/library"));
  ASSERT_NE(palette, window_system::kNoWindow);
  std::set<std::string> typed;
  for (const Document& d : kDocuments) {
    SCOPED_TRACE(d.file);
    ASSERT_NO_FATAL_FAILURE(ControlIde("child1=" + d.file + "\n"));
    // The tree is the kind's once the title names it.
    ASSERT_NE(FindTitled("Kwimp on " + d.kindName + " !", 15s), window_system::kNoWindow);
    std::this_thread::sleep_for(500ms);
    // Branches new to this kind's tree keep their own state: everything is expanded again.
    if (&d != &kDocuments[0]) {
      ASSERT_EQ(ToggleExpandAll(palette), 0);
      std::this_thread::sleep_for(300ms);
    }
    ASSERT_EQ(ToggleExpandAll(palette), 0);
    std::this_thread::sleep_for(300ms);
    const auto rows = RowsOfKind(macros, d.kind);
    ASSERT_FALSE(rows.empty());
    for (const auto& macro : macros) {
      const store::MacroRecord& m = macro.record;
      const auto row = rows.find(m.name);
      if (row == rows.end() || typed.contains(m.name)) continue;
      SCOPED_TRACE(m.name);
      typed.insert(m.name);
      ASSERT_NO_FATAL_FAILURE(ControlIde("text=\n"));
      const std::string before = Now();
      const std::uintmax_t logBefore = IdeLogSize();
      ASSERT_EQ(SendRow(palette, row->second), 0);
      const bool prompts = !(m.parm1.empty() && m.parm2.empty() && m.parm3.empty() && m.parm4.empty());
      if (prompts) {
        ASSERT_TRUE(AcceptPrompt()) << "the parameter prompt did not open";
      }
      WaitUntilTypingEnds(logBefore);
      const auto shown = WithoutTrailingBlanks(SplitLines(IdeText(), "\n"));
      // A minute may turn while it types: the layout at either end counts.
      const auto layoutAt = [&](const std::string& now) {
        return WithoutTrailingBlanks(MacroLayout(dir_, m, "", EvalArguments(now, ValuesFor(d))));
      };
      if (shown != layoutAt(before)) {
        EXPECT_EQ(shown, layoutAt(Now()));
      }
    }
  }
  EXPECT_EQ(typed.size(), macros.size()) << "some macros belong to none of the documents' kinds";
}

}  // namespace
}  // namespace kwimp::testing
