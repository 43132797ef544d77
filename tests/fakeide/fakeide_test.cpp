// The stand-in IDE offers the IDE's "ClarionWin" conversation while it runs, unless told not to,
// so that tests can show an IDE window both with and without a running IDE behind it. Its editor
// can be read by tests, and Ctrl+F opens a dialog of its own, as the IDE's find dialog.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/conversation.h"
#include "platform/keyboard.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_system.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros would clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kwimp::testing {
namespace {

constexpr char kIdeService[] = "ClarionWin";

class FakeIde : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Service names are one per user: a folder of our own keeps other programs' out.
    runtimeDir = new TempDir();
    setenv("XDG_RUNTIME_DIR", runtimeDir->path().c_str(), 1);
    if (XSession::MissingPrograms().empty()) session = new XSession();
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
    delete runtimeDir;
    runtimeDir = nullptr;
  }
  void SetUp() override {
    if (!session) GTEST_SKIP() << "needs " << XSession::MissingPrograms() << " (not installed)";
    ASSERT_TRUE(session->Started()) << session->Error();
    ASSERT_FALSE(conversation::IsOffered(kIdeService)) << "an earlier stand-in is still running";
  }

  // Starts a stand-in IDE titled `title` and waits until its frame is on the screen.
  ChildProcess Start(const std::string& title, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{KWIMP_FAKEIDE, "--title", title};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess process(args);
    x11::X11WindowSystem ws(session->Display());
    EXPECT_TRUE(Eventually([&] {
      for (auto w : ws.TopLevelWindows())
        if (ws.Title(w) == title) return true;
      return false;
    })) << title << " did not appear";
    return process;
  }

  // The window titled `title`, once it is the one in front and has the keyboard focus.
  window_system::WindowHandle InFront(const std::string& title) {
    x11::X11WindowSystem ws(session->Display());
    XProbe probe(session->Display());
    window_system::WindowHandle found = window_system::kNoWindow;
    EXPECT_TRUE(Eventually([&] {
      found = ws.Foreground();
      return ws.Title(found) == title && probe.FocusWindow() == found;
    })) << title << " is not in front";
    return found;
  }

  static inline TempDir* runtimeDir = nullptr;
  static inline XSession* session = nullptr;
};

TEST_F(FakeIde, OffersTheIdeServiceUntilItEnds) {
  ChildProcess ide = Start("Clarion for Windows (A.APP)");
  EXPECT_TRUE(Eventually([] { return conversation::IsOffered(kIdeService); }));
  // It accepts no commands, and a command does not end it.
  EXPECT_EQ(conversation::Send(kIdeService, "[Open]"), conversation::Delivery::kNotAcknowledged);
  EXPECT_TRUE(ide.Running());
  ide.Stop();
  EXPECT_FALSE(conversation::IsOffered(kIdeService));
}

TEST_F(FakeIde, NoServiceShowsTheWindowWithoutTheService) {
  ChildProcess ide = Start("Clarion for Windows (B.APP)", {"--no-service"});
  EXPECT_TRUE(ide.Running());
  EXPECT_FALSE(conversation::IsOffered(kIdeService));
}

TEST_F(FakeIde, SecondStandInRunsWhileTheFirstKeepsTheService) {
  ChildProcess first = Start("Clarion for Windows (C.APP)");
  ASSERT_TRUE(Eventually([] { return conversation::IsOffered(kIdeService); }));
  ChildProcess second = Start("Clarion 4 (D.APP)");
  EXPECT_TRUE(second.Running());
  second.Stop();
  EXPECT_TRUE(conversation::IsOffered(kIdeService)) << "the second must not take or remove the first's";
  first.Stop();
  EXPECT_FALSE(conversation::IsOffered(kIdeService));
}

// _NET_WM_PID, which tells a program's windows from another's; 0 when not set.
long ProcessOf(const std::string& display, window_system::WindowHandle w) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && count == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  XCloseDisplay(d);
  return pid;
}

TEST_F(FakeIde, CtrlFOpensAFindDialogOfItsOwnThatEnterCloses) {
  TempDir dir;
  const std::string log = dir.File("keys.log"), dump = dir.File("editor.txt");
  ChildProcess ide = Start("Clarion for Windows (F.APP)", {"--no-service", "--log", log, "--dump", dump});
  const auto frame = InFront("Clarion for Windows (F.APP)");
  x11::X11Keyboard keyboard(session->Display());
  keyboard.InjectText("one two one\r");
  keyboard.InjectKey(keyboard::kCtrl | 0x24);  // Ctrl+Home
  keyboard.InjectKey(keyboard::kCtrl | 'F');
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);

  const auto dialog = InFront("Find");
  x11::X11WindowSystem ws(session->Display());
  EXPECT_EQ(ws.Owner(dialog), frame) << "transient for the frame";
  EXPECT_EQ(ProcessOf(session->Display(), dialog), ide.pid());
  EXPECT_EQ(ProcessOf(session->Display(), frame), ide.pid());
  keyboard.InjectText("two\r");  // into the dialog, then Enter finds and closes it
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  EXPECT_EQ(InFront("Clarion for Windows (F.APP)"), frame);
  keyboard.InjectText("!");
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  ide.Stop();  // the text is dumped at exit
  EXPECT_EQ(TempDir::Read(dump), "one two! one\n") << "the dialog's keys stay out of the text; Enter found \"two\"";
  const std::string keys = TempDir::Read(log);
  EXPECT_NE(keys.find("t\tt\t\tfind\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("Return\t\\r\t\tfind\n"), std::string::npos) << keys;
}

TEST_F(FakeIde, EscClosesTheFindDialogWithoutMovingTheCaret) {
  TempDir dir;
  const std::string dump = dir.File("editor.txt");
  ChildProcess ide = Start("Clarion for Windows (G.APP)", {"--no-service", "--dump", dump, "--log", dir.File("log")});
  InFront("Clarion for Windows (G.APP)");
  x11::X11Keyboard keyboard(session->Display());
  keyboard.InjectText("ab");
  keyboard.InjectKey(keyboard::kCtrl | 'F');
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  InFront("Find");
  keyboard.InjectText("a");
  keyboard.InjectKey(0x1B);  // Esc
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  InFront("Clarion for Windows (G.APP)");
  keyboard.InjectText("c");
  ASSERT_EQ(keyboard.Await(std::chrono::seconds(10)), keyboard::Delivery::kDelivered);
  // On a signal the text is dumped while the stand-in runs on.
  kill(ide.pid(), SIGUSR2);
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dump); }));
  EXPECT_EQ(TempDir::Read(dump), "abc");
  EXPECT_EQ(TempDir::Read(dump + ".caret"), "1 4\n");
  EXPECT_TRUE(ide.Running());
}

}  // namespace
}  // namespace kwimp::testing
