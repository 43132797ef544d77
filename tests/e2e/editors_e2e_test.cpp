// Real editors that Clarion developers use, on a private Xvfb + openbox: each is told by its
// supplied rule from what its window shows, and `kwimp-cli type` with that rule's traits leaves
// every supplied macro laid out exactly as written, without a blank at the end of its lines,
// and stops at once, with no key in the wrong window, when another window comes to the front.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <future>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/x11/x11_window_system.h"
#include "tests/cli/run_cli.h"
#include "tests/e2e/macro_layout.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"

namespace kwimp::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using window_system::WindowHandle;

int Shell(const std::string& command) { return std::system(command.c_str()); }

constexpr char kNow[] = "2024-05-06 07:08:09";
const std::vector<std::pair<std::string, std::string>> kValues{
    {"ME", "Zo\xC3\xAB Ann"}, {"AppName", "E2E"}, {"AppFile", "E2E.APP"}, {"SrceName", "main"},
    {"SrcePath", ""},          {"SrceExt", "clw"}, {"SrceFile", "main.clw"}};

struct RealEditor {
  const char* rule;       // its supplied rule
  const char* className;  // of its main window
  // Its command line for `file`, with its settings kept in `config` (fresh for each test).
  std::vector<std::string> (*command)(const std::string& config, const std::string& file);
};
void PrintTo(const RealEditor& e, std::ostream* os) { *os << e.rule; }

const RealEditor kEditors[] = {
    {"Geany", "Geany",
     [](const std::string& config, const std::string& file) {
       return std::vector<std::string>{"geany", "--no-session", "--config=" + config, file};
     }},
    {"FeatherPad", "FeatherPad",
     [](const std::string&, const std::string& file) { return std::vector<std::string>{"featherpad", file}; }},
};

class RealEditors : public ::testing::TestWithParam<RealEditor> {
 protected:
  static void SetUpTestSuite() {
    if (!XSession::MissingPrograms().empty()) return;
    dir = new TempDir();
    setenv("XDG_RUNTIME_DIR", dir->path().c_str(), 1);
    fs::permissions(dir->path(), fs::perms::owner_all, fs::perm_options::replace);  // as Qt wants it
    setenv("QT_QPA_PLATFORM", "xcb", 1);  // FeatherPad is a Qt program; the tests' own is offscreen
    session = new XSession();
    data = new std::string(dir->File("data"));
    built = RunCli(*dir, {"library", "build", KWIMP_SOURCE_DIR "/resources/library", *data}).exit == 0 &&
            RunCli(*dir, {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", *data}).exit == 0;
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
    delete data;
    delete dir;
    dir = nullptr;
  }

  void SetUp() override {
    if (!session) GTEST_SKIP() << "needs " << XSession::MissingPrograms() << " (not installed)";
    const std::string program = GetParam().command("", "").front();
    if (!OnPath(program)) GTEST_SKIP() << "needs " << program << " (scripts/install-deps installs it)";
    ASSERT_TRUE(session->Started()) << session->Error();
    ASSERT_TRUE(built) << "the library was not built";
    // Each editor starts as on a first run: its settings, sessions and recent files are its own.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    home_ = dir->File("home-" + test);
    fs::create_directories(home_ + "/work");
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    ws_ = std::make_unique<x11::X11WindowSystem>(session->Display());
  }

  std::string File(const std::string& name) const { return home_ + "/work/" + name; }

  // Starts the editor on `name` (made empty first) and waits until it is in front with it.
  WindowHandle Open(const std::string& name) {
    TempDir::Write(File(name), "");
    editors_.emplace_back(GetParam().command(home_ + "/editor-config", File(name)));
    return InFront(name);
  }

  // The editor's window that shows `name` in its title, once it is in front with the focus.
  WindowHandle InFront(const std::string& name) {
    WindowHandle found = window_system::kNoWindow;
    Eventually([&] {
      for (WindowHandle w : ws_->TopLevelWindows())
        if (ws_->ClassName(w) == GetParam().className && ws_->Title(w).find(name) != std::string::npos) found = w;
      if (found != window_system::kNoWindow && ws_->Foreground() != found) ws_->Activate(found);
      return found != window_system::kNoWindow && ws_->Foreground() == found;
    }, 20s);
    EXPECT_NE(found, window_system::kNoWindow) << GetParam().rule << " did not show " << name;
    return found;
  }

  // What the editor saves of `name` (Ctrl+S, once the file on disk has changed).
  std::string Saved(const std::string& name) {
    const auto before = fs::last_write_time(File(name));
    EXPECT_EQ(Shell("xdotool key --clearmodifiers ctrl+s"), 0);
    EXPECT_TRUE(Eventually([&] { return fs::last_write_time(File(name)) != before; })) << "not saved";
    std::this_thread::sleep_for(100ms);  // the write may come in more than one piece
    return TempDir::Read(File(name));
  }

  // The editor's text replaced by `text`, typed by the test as a user would.
  void Reset(const std::string& text) {
    ASSERT_EQ(Shell("xdotool key --clearmodifiers ctrl+a Delete"), 0);
    if (!text.empty()) {
      ASSERT_EQ(Shell("xdotool type --delay 10 '" + text + "'"), 0);
    }
  }

  CliRun Type(const std::vector<std::string>& what) {
    std::vector<std::string> args{"type", "--data", *data};
    args.insert(args.end(), what.begin(), what.end());
    return RunCli(*dir, args);
  }

  static inline TempDir* dir = nullptr;
  static inline XSession* session = nullptr;
  static inline std::string* data = nullptr;
  static inline bool built = false;
  std::string home_;
  std::unique_ptr<x11::X11WindowSystem> ws_;
  std::vector<ChildProcess> editors_;
};

// The lines the editor saved against the macro's layout: a line with code exactly, without a
// blank at its end; an empty line of the layout may hold blanks, where the macro left the caret
// in a structure's body. An editor may end a file whose last line is not empty with a line break
// of its own.
void ExpectLayout(const std::string& saved, const std::vector<std::string>& layout) {
  std::vector<std::string> lines = SplitLines(saved, "\n");
  if (lines.size() == layout.size() + 1 && lines.back().empty()) lines.pop_back();
  ASSERT_EQ(lines.size(), layout.size()) << "saved:\n" << saved;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (text::Trim(layout[i]).empty()) {
      EXPECT_TRUE(text::Trim(lines[i]).empty()) << "line " << i + 1 << " of:\n" << saved;
    } else {
      EXPECT_EQ(lines[i], layout[i]) << "line " << i + 1 << " of:\n" << saved;
    }
  }
}

TEST_P(RealEditors, AreToldByTheirRuleWithTheDocumentInFront) {
  Open("main.clw");
  const CliRun clw = RunCli(*dir, {"scan", "--data", *data});
  ASSERT_EQ(clw.exit, 0) << clw.err;
  EXPECT_NE(clw.out.find("\"rule\": {\"name\": \"" + std::string(GetParam().rule) + "\""), std::string::npos) << clw.out;
  EXPECT_NE(clw.out.find("\"SrceName\": \"main\""), std::string::npos) << clw.out;
  EXPECT_NE(clw.out.find("\"SrceExt\": \"clw\""), std::string::npos) << clw.out;

  Open("equates.inc");
  const CliRun inc = RunCli(*dir, {"scan", "--data", *data});
  EXPECT_NE(inc.out.find("\"SrceName\": \"equates\""), std::string::npos) << inc.out;
  EXPECT_NE(inc.out.find("\"SrceExt\": \"inc\""), std::string::npos) << inc.out;
}

TEST_P(RealEditors, TakeEverySuppliedMacroAsLaidOut) {
  Open("main.clw");
  const auto macros = SuppliedMacros();
  ASSERT_GE(macros.size(), 60u) << "the supplied library is not all there";
  const auto values = EvalArguments(kNow, kValues);
  for (const std::string indent : {"", "    "}) {
    for (const auto& macro : macros) {
      const store::MacroRecord& m = macro.record;
      SCOPED_TRACE(m.name + " at column " + std::to_string(indent.size() + 1));
      ASSERT_NO_FATAL_FAILURE(Reset(indent));
      std::vector<std::string> args{"--macro", m.name};
      args.insert(args.end(), values.begin(), values.end());
      const CliRun run = Type(args);
      ASSERT_EQ(run.exit, 0) << run.err;
      ExpectLayout(Saved("main.clw"), MacroLayout(*dir, m, indent, values));
    }
  }
}

TEST_P(RealEditors, StopWhenAnotherWindowComesToTheFront) {
  const WindowHandle editor = Open("main.clw");
  const std::string log = home_ + "/other.log";
  ChildProcess other({KWIMP_FAKEIDE, "--no-service", "--title", "Another program", "--log", log});
  WindowHandle otherWindow = window_system::kNoWindow;
  ASSERT_TRUE(Eventually([&] {
    for (WindowHandle w : ws_->TopLevelWindows())
      if (ws_->Title(w) == "Another program") otherWindow = w;
    return otherWindow != window_system::kNoWindow;
  }));
  ASSERT_TRUE(ws_->Activate(editor));
  ASSERT_TRUE(Eventually([&] { return ws_->Foreground() == editor; }));

  auto typing = std::async(std::launch::async, [&] { return Type({"first{WAIT:200}\r\nsecond line"}); });
  std::this_thread::sleep_for(700ms);  // within the pause
  ASSERT_TRUE(ws_->Activate(otherWindow));
  const CliRun run = typing.get();
  EXPECT_EQ(run.exit, 1) << run.out;
  EXPECT_NE(run.err.find("stopped: another window came to the front"), std::string::npos) << run.err;
  EXPECT_EQ(TempDir::Read(log), "") << "keys reached the other window";

  InFront("main.clw");
  std::string saved = Saved("main.clw");
  if (saved.ends_with('\n')) saved.pop_back();
  EXPECT_EQ(saved, "first") << "only what came before the switch";
}

INSTANTIATE_TEST_SUITE_P(Debian, RealEditors, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
}  // namespace kwimp::testing
