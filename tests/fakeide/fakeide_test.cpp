// The stand-in IDE offers the IDE's "ClarionWin" conversation while it runs, unless told not to,
// so that tests can show an IDE window both with and without a running IDE behind it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/conversation.h"
#include "platform/x11/x11_window_system.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/temp_dir.h"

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

  static inline TempDir* runtimeDir = nullptr;
  static inline XSession* session = nullptr;
};

TEST_F(FakeIde, OffersTheIdeServiceUntilItEnds) {
  ChildProcess ide = Start("Clarion for Windows (A.APP)");
  EXPECT_TRUE(Eventually([] { return conversation::IsOffered(kIdeService); }));
  // It accepts no commands, and a command does not end it.
  EXPECT_TRUE(conversation::Send(kIdeService, "[Open]"));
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

}  // namespace
}  // namespace kwimp::testing
