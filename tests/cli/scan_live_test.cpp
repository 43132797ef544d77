// kwimp-cli scan without --window, on a private X desktop with the stand-in IDE in front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/x11_window_system.h"
#include "tests/cli/run_cli.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

namespace {

using kwimp::testing::ChildProcess;
using kwimp::testing::Eventually;
using kwimp::window_system::kNoWindow;
using kwimp::window_system::WindowHandle;

TEST(ScanLive, ScansTheForegroundWindow) {
  if (const auto missing = kwimp::testing::XSession::MissingPrograms(); !missing.empty())
    GTEST_SKIP() << "needs " << missing << " (not installed)";
  kwimp::testing::XSession session;
  ASSERT_TRUE(session.Started()) << session.Error();
  kwimp::x11::X11WindowSystem ws(session.Display());
  ASSERT_TRUE(ws.Connected());

  const std::string title = "Clarion for Windows (MYAPP.APP)";
  ChildProcess ide({KWIMP_FAKEIDE, "--no-service", "--title", title, "--child", "MDIClient=", "--child",
                    "ClaWin0400000_3=C:\\SRC\\MAIN.CLW"});
  WindowHandle frame = kNoWindow;
  ASSERT_TRUE(Eventually([&] {
    for (WindowHandle w : ws.TopLevelWindows())
      if (ws.Title(w) == title) frame = w;
    return frame != kNoWindow;
  }));
  ws.Activate(frame);
  ASSERT_TRUE(Eventually([&] { return ws.Foreground() == frame; }));

  kwimp::testing::TempDir dir;
  const auto run = kwimp::testing::RunCli(dir, {"scan", "--kind", "CLW"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out,
            R"j({"title": "Clarion for Windows (MYAPP.APP)", "class": "ClaWinFrame", "program": "fakeide", )j"
            R"j("children": [{"class": "MDIClient", "title": "<>"}, )j"
            R"j({"class": "ClaWin0400000_3", "title": "C:\\SRC\\MAIN.CLW"}], )j"
            R"j("target": true, "extension": "CLW", "AppName": "MYAPP", "AppFile": "MYAPP.APP", "SrceName": "MAIN", )j"
            R"j("SrcePath": "C:\\SRC\\", "SrceFile": "C:\\SRC\\MAIN.CLW", "SrceExt": "CLW", "kind": "CLW", )j"
            R"j("rule": {"name": "Clarion IDE", "builtIn": true}})j"
            "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
