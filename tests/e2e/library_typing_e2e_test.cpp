// Every macro of the supplied library, typed with `kwimp-cli type` through the real keyboard into
// the stand-in IDE, whose editor indents new lines as the IDE's does, must leave the code laid
// out exactly as the macro writes it: each line with its own indentation, relative to the column
// the macro started in.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/x11/x11_window_system.h"
#include "tests/e2e/macro_layout.h"
#include "tests/cli/run_cli.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using window_system::WindowHandle;

constexpr char kTitle[] = "Clarion for Windows (E2E.APP)";
constexpr char kNow[] = "2024-05-06 07:08:09";
// The values the palette would take from the IDE's title and the Options window.
const std::vector<std::pair<std::string, std::string>> kValues{
    {"ME", "Zo\xC3\xAB Ann"}, {"AppName", "E2E"},         {"AppFile", "E2E.APP"},          {"SrceName", "MAIN"},
    {"SrcePath", "C:\\SRC\\"}, {"SrceExt", "CLW"}, {"SrceFile", "C:\\SRC\\MAIN.CLW"}};

class LibraryTyping : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XSession::MissingPrograms().empty()) return;
    dir = new TempDir();
    setenv("XDG_RUNTIME_DIR", dir->path().c_str(), 1);
    session = new XSession();
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
    delete dir;
    dir = nullptr;
  }

  void SetUp() override {
    if (!session) GTEST_SKIP() << "needs " << XSession::MissingPrograms() << " (not installed)";
    ASSERT_TRUE(session->Started()) << session->Error();
    data_ = dir->File("data");
    ASSERT_EQ(RunCli(*dir, {"library", "build", KWIMP_SOURCE_DIR "/resources/library", data_}).exit, 0);
    ASSERT_EQ(RunCli(*dir, {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", data_}).exit, 0);
    ide_ = ChildProcess({KWIMP_FAKEIDE, "--no-service", "--title", kTitle, "--child",
                         "ClaWin0400000_3=C:\\SRC\\MAIN.CLW", "--dump", dump_, "--control", control_, "--log",
                         dir->File("ide.log")});
    x11::X11WindowSystem ws(session->Display());
    WindowHandle frame = window_system::kNoWindow;
    ASSERT_TRUE(Eventually([&] {
      for (WindowHandle w : ws.TopLevelWindows())
        if (ws.Title(w) == kTitle) frame = w;
      return frame != window_system::kNoWindow && ws.Foreground() == frame;
    })) << "the stand-in IDE did not come to the front";
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  // The editor's text once every key sent so far is handled.
  std::string EditorText() {
    std::filesystem::remove(dump_);
    kill(ide_.pid(), SIGUSR2);
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dump_); })) << "no dump";
    return TempDir::Read(dump_);
  }

  // A fresh editor holding `text`, the caret at its end.
  void ResetEditor(const std::string& text) {
    TempDir::Write(control_, "text=" + text + "\n");
    kill(ide_.pid(), SIGUSR1);
    ASSERT_EQ(EditorText(), text);
  }

  std::vector<std::string> FixedValues() const { return EvalArguments(kNow, kValues); }

  void TypeEveryMacroAt(const std::string& indent) {
    const auto macros = SuppliedMacros();
    ASSERT_GE(macros.size(), 60u) << "the supplied library is not all there";
    for (const auto& macro : macros) {
      const store::MacroRecord& m = macro.record;
      SCOPED_TRACE(m.name);
      ASSERT_NO_FATAL_FAILURE(ResetEditor(indent));
      std::vector<std::string> args{"type", "--data", data_, "--macro", m.name};
      const auto fixed = FixedValues();
      args.insert(args.end(), fixed.begin(), fixed.end());
      const CliRun run = RunCli(*dir, args);
      ASSERT_EQ(run.exit, 0) << run.err;
      const std::string typed = EditorText();
      EXPECT_EQ(WithoutTrailingBlanks(SplitLines(typed, "\n")), WithoutTrailingBlanks(MacroLayout(*dir, m, indent, FixedValues())))
          << "typed:\n" << typed;
    }
  }

  static inline TempDir* dir = nullptr;
  static inline XSession* session = nullptr;
  std::string data_;
  const std::string dump_ = dir ? dir->File("editor.txt") : "";
  const std::string control_ = dir ? dir->File("control") : "";
  ChildProcess ide_;
};

TEST_F(LibraryTyping, EveryMacroKeepsItsLayoutFromTheFirstColumn) { TypeEveryMacroAt(""); }

TEST_F(LibraryTyping, EveryMacroKeepsItsLayoutAtTheCaretsColumn) { TypeEveryMacroAt("    "); }

}  // namespace
}  // namespace kwimp::testing
