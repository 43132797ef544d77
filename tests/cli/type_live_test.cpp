// kwimp-cli type on a private X desktop: keys go through the real keyboard into the window in
// front (or the one named), pauses are waited out, and another window coming to the front stops
// the rest.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_window_system.h"
#include "tests/cli/run_cli.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using window_system::kNoWindow;
using window_system::WindowHandle;

// A stand-in IDE whose editor text the test can read.
struct Ide {
  ChildProcess process;
  WindowHandle window = kNoWindow;
  std::string dump;
  std::string log;

  std::string Text() const {
    std::filesystem::remove(dump);
    kill(process.pid(), SIGUSR2);
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dump); })) << "no dump";
    return TempDir::Read(dump);
  }
};

class TypeLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = XSession::MissingPrograms(); !missing.empty()) GTEST_SKIP() << "needs " << missing;
    session_ = std::make_unique<XSession>();
    ASSERT_TRUE(session_->Started()) << session_->Error();
    windows_ = std::make_unique<x11::X11WindowSystem>(session_->Display());
    TempDir::Write(dir_.File("keycodes.clw"), "EnterKey   EQUATE(000DH)\r\nBSKey      EQUATE(0008H)\r\n");
  }

  // Starts a stand-in titled `title` and waits until it is in front.
  void Start(Ide& ide, const std::string& title) {
    ide.dump = dir_.File(title + ".txt");
    ide.log = dir_.File(title + ".log");
    ide.process = ChildProcess({KWIMP_FAKEIDE, "--no-service", "--title", title, "--dump", ide.dump, "--log", ide.log});
    ASSERT_TRUE(Eventually([&] {
      ide.window = windows_->Foreground();
      return windows_->Title(ide.window) == title;
    })) << title << " did not come to the front";
  }

  CliRun Type(std::vector<std::string> args) {
    args.insert(args.begin(), {"type", "--keycodes", dir_.File("keycodes.clw")});
    return RunCli(dir_, args);
  }

  TempDir dir_;
  std::unique_ptr<XSession> session_;
  std::unique_ptr<x11::X11WindowSystem> windows_;
};

TEST_F(TypeLive, TypesIntoTheWindowInFrontWithPausesAndIndentationUndone) {
  Ide ide;
  ASSERT_NO_FATAL_FAILURE(Start(ide, "Clarion for Windows (T.APP)"));
  const CliRun run = Type({"--set", "PARM1=x", "IF {PARM1}\r\n  y\r\n{WAIT:20}END{EnterKey}z"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ide.Text(), "IF x \n  y \nEND\nz");
}

TEST_F(TypeLive, WindowOptionBringsTheNamedWindowToTheFront) {
  Ide ide, other;
  ASSERT_NO_FATAL_FAILURE(Start(ide, "Clarion for Windows (W.APP)"));
  ASSERT_NO_FATAL_FAILURE(Start(other, "A terminal"));
  const CliRun run = Type({"--window", std::to_string(ide.window), "abc"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(ide.Text(), "abc");
  EXPECT_EQ(other.Text(), "");
}

TEST_F(TypeLive, AnotherWindowInFrontStopsTheRest) {
  Ide ide, other;
  ASSERT_NO_FATAL_FAILURE(Start(other, "A terminal"));
  ASSERT_NO_FATAL_FAILURE(Start(ide, "Clarion for Windows (S.APP)"));
  CliRun run;
  std::thread typing([&] { run = Type({"one{WAIT:300}two"}); });
  const bool typed = Eventually([&] { return TempDir::Read(ide.log).find("e\te\t") != std::string::npos; });
  windows_->Activate(other.window);
  typing.join();
  ASSERT_TRUE(typed) << "the first word did not arrive";
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.err, "kwimp-cli type: stopped: another window came to the front; the rest is not typed\n");
  EXPECT_EQ(ide.Text(), "one");
  EXPECT_EQ(other.Text(), "") << "keys went on into the window the user turned to";
}

TEST_F(TypeLive, BadRequestsSayWhy) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string err;
  };
  const Case cases[] = {
      {{"--window", "abc", "x"}, 2, "kwimp-cli: --window wants a window id (decimal or 0x hexadecimal), not \"abc\"\n"},
      {{"--window", "-1", "x"}, 2, "kwimp-cli: --window wants a window id (decimal or 0x hexadecimal), not \"-1\"\n"},
      {{"--macro", "Any"}, 2, "kwimp-cli: --macro needs --data DIR, the data directory that holds the macro\n"},
      {{"--macro", "Any", "x"}, 2, "kwimp-cli: give either a text or --macro, not both\n"},
      {{}, 2, "kwimp-cli: the text is missing\n"},
      {{"--window", "0x7ffffff0", "x"}, 1, "kwimp-cli type: there is no window 0x7ffffff0\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Type(c.args);
    EXPECT_EQ(run.exit, c.exit) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  const CliRun noDisplay = RunCli(dir_, {"type", "x"}, {"DISPLAY"});
  EXPECT_EQ(noDisplay.exit, 1);
  EXPECT_EQ(noDisplay.err, "kwimp-cli type: no X display with the XTest extension (DISPLAY is not set)\n");
}

TEST_F(TypeLive, MacroOfTheDataDirectoryTypesWithItsDefaults) {
  const std::string data = dir_.File("data");
  ASSERT_EQ(RunCli(dir_, {"library", "build", KWIMP_SOURCE_DIR "/resources/library", data}).exit, 0);
  ASSERT_EQ(RunCli(dir_, {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", data}).exit, 0);
  Ide ide;
  ASSERT_NO_FATAL_FAILURE(Start(ide, "Clarion for Windows (M.APP)"));
  CliRun run = RunCli(dir_, {"type", "--data", data, "--set", "PARM2=5", "--macro", "Structures/LOOP/Counted"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(ide.Text(), "LOOP I# = 5 TO 10 \n  \nEND") << "PARM1 and PARM3 are the defaults, PARM2 as set";
  run = RunCli(dir_, {"type", "--data", data, "--macro", "No/Such"});
  EXPECT_EQ(run.exit, 2);
  EXPECT_EQ(run.err, "kwimp-cli: no macro is named \"No/Such\"\n");
}

}  // namespace
}  // namespace kwimp::testing
