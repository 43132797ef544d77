// Real processes: a second start from one program file on one desktop hands over and ends; a
// copy of the program at another path, or a start on another display, runs as an instance of
// its own; of starts at the same instant one runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/instance_service.h"
#include "platform/conversation.h"
#include "platform/x11/x11_window_system.h"
#include "tests/app/wait_until_offered.h"
#include "tests/support/other_user.h"
#include "tests/platform_x11/x_session.h"
#include "tests/support/eventually.h"
#include "tests/support/find_window.h"
#include "tests/support/temp_dir.h"

namespace kwimp::app {
namespace {

using namespace std::chrono_literals;

// A started program, killed if it still runs when the test is done.
class Started {
 public:
  // Another user, with the environment the test gives it.
  struct User {
    uid_t uid;
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
  };

  Started(const std::string& program, const std::string& dataDir, const std::string& errFile = "/dev/null",
          const std::optional<User>& user = std::nullopt) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
    if (user) {
      if (!testing::BecomeUser(user->uid)) _exit(125);
      for (const auto& [name, value] : user->set) setenv(name.c_str(), value.c_str(), 1);
      for (const auto& name : user->unset) unsetenv(name.c_str());
    }
    execl(program.c_str(), program.c_str(), dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ~Started() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // The exit status, or nullopt if the process still runs after `limit`.
  std::optional<int> WaitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      int status = 0;
      if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (exited_) return code_;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }

  // The end of the session closes the window the normal way.
  std::optional<int> End() {
    kill(pid_, SIGTERM);
    return WaitFor(10s);
  }

 private:
  pid_t pid_ = 0;
  bool exited_ = false;
  int code_ = 0;
};

class InstanceHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    setenv("KWIMP_PROFILE_DIR", dir_.path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(std::system((std::string(KWIMP_CLI) + " library build " KWIMP_SOURCE_DIR "/tests/e2e/library " + data_ +
                           " >/dev/null").c_str()),
              0);
  }

  // A copy of the program at `path`, with the folders it needs.
  std::string CopyOfProgram(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(program_, path);
    return path.string();
  }

  kwimp::testing::TempDir dir_;
  const std::string program_ = std::filesystem::canonical(KWIMP_PROGRAM).string();
  const std::string data_ = dir_.File("data");
};

TEST_F(InstanceHandover, SecondStartHandsOverCopyElsewhereRunsOnItsOwn) {
  const std::string copy = CopyOfProgram(dir_.path() / "kwimp-copy");
  Started first(program_, data_);
  ASSERT_TRUE(WaitUntilOffered(program_, 20s));

  Started second(program_, data_);
  EXPECT_EQ(second.WaitFor(10s), 0) << "the second start must hand over and end";

  Started other(copy, data_);
  EXPECT_TRUE(WaitUntilOffered(copy, 20s));
  EXPECT_EQ(other.WaitFor(500ms), std::nullopt) << "a copy at another path keeps running";
  EXPECT_EQ(first.WaitFor(0ms), std::nullopt);

  EXPECT_EQ(first.End(), 0);
  EXPECT_EQ(other.End(), 0);
  EXPECT_FALSE(conversation::IsOffered(InstanceServiceName(program_)));
}

// Paths that differ only after their first 79 characters are two programs all the same.
TEST_F(InstanceHandover, CopiesWhosePathsShareALongBeginningRunApart) {
  const auto deep = dir_.path() / std::string(90, 'd');
  const std::string one = CopyOfProgram(deep / "kwimp-one"), two = CopyOfProgram(deep / "kwimp-two");
  Started first(one, data_);
  ASSERT_TRUE(WaitUntilOffered(one, 20s));
  Started second(two, data_);
  EXPECT_TRUE(WaitUntilOffered(two, 20s)) << "the second copy must offer a service of its own";
  EXPECT_EQ(second.WaitFor(500ms), std::nullopt) << "the second copy handed over to the first";
  EXPECT_EQ(first.End(), 0);
  EXPECT_EQ(second.End(), 0);
}

TEST_F(InstanceHandover, OfStartsAtTheSameInstantOneRuns) {
  for (int round = 0; round < 3; ++round) {
    Started a(program_, data_), b(program_, data_);
    ASSERT_TRUE(WaitUntilOffered(program_, 20s));
    // The one that lost hands over once the winner offers the service.
    std::optional<int> endedA, endedB;
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         !endedA && !endedB && std::chrono::steady_clock::now() < end;)
      endedA = a.WaitFor(0ms), endedB = b.WaitFor(20ms);
    std::this_thread::sleep_for(500ms);
    endedA = a.WaitFor(0ms), endedB = b.WaitFor(0ms);
    ASSERT_NE(endedA.has_value(), endedB.has_value())
        << "round " << round << ": " << (endedA ? "both ended" : "both stay alive");
    EXPECT_EQ(endedA ? *endedA : *endedB, 0);
    EXPECT_EQ((endedA ? b : a).End(), 0);
  }
}

// A socket of the palette's in `folder` (or below it), once one shows.
bool PaletteSocketShows(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
  return testing::Eventually(
      [&] {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it)();
             it.increment(ec))
          if (it->is_socket() && it->path().filename().string().rfind("KWIMP", 0) == 0) return true;
        return false;
      },
      limit);
}

// Without a runtime folder, where another user made the temporary folder's "kwimp-UID" first:
// the palette says so, serves from a folder of the user's own, and a second start hands over.
TEST_F(InstanceHandover, AStrangersServiceFolderIsPassedOverAndTheHandOverStillWorks) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  const uid_t uid = testing::UnusedUserId();
  const std::filesystem::path taken = "/tmp/kwimp-" + std::to_string(uid);
  std::filesystem::remove_all(taken);
  std::filesystem::create_directory(taken);
  ASSERT_EQ(chmod(taken.c_str(), 0700), 0);
  ASSERT_EQ(chown(taken.c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
  const auto home = dir_.path() / "home";
  std::filesystem::create_directory(home);
  ASSERT_EQ(chown(home.c_str(), uid, uid), 0);
  ASSERT_EQ(chown(data_.c_str(), uid, uid), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_))
    ASSERT_EQ(chown(entry.path().c_str(), uid, uid), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  const Started::User user{uid, {{"HOME", home}, {"KWIMP_PROFILE_DIR", home}}, {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"}};

  const std::string err = dir_.File("first.err");
  Started first(program_, data_, err, user);
  EXPECT_TRUE(PaletteSocketShows(home, 20s)) << "no service in the user's own folder";
  Started second(program_, data_, "/dev/null", user);
  EXPECT_EQ(second.WaitFor(10s), 0) << "the second start did not hand over";
  EXPECT_EQ(first.WaitFor(0ms), std::nullopt);
  EXPECT_NE(kwimp::testing::TempDir::Read(err).find(taken.string() + " is not a private folder"), std::string::npos)
      << kwimp::testing::TempDir::Read(err);
  EXPECT_EQ(first.End(), 0);
  std::filesystem::remove_all(taken);
}

// An instance that holds the name but never acknowledges (here this test holds the claim and a
// socket that hangs up on every caller): the start waits for it, then says so and fails.
TEST_F(InstanceHandover, AStartThatGetsNoAcknowledgementSaysSoAndFails) {
  const std::string name = InstanceServiceName(program_);
  auto service = conversation::Offer(name, {}, [](const std::string&) {});
  ASSERT_NE(service, nullptr);
  const std::string err = dir_.File("second.err");
  Started second(program_, data_, err);
  EXPECT_EQ(second.WaitFor(kStartingInstanceWait + 10s), 1);
  EXPECT_NE(kwimp::testing::TempDir::Read(err).find("did not answer"), std::string::npos)
      << kwimp::testing::TempDir::Read(err);
}

// The same on X desktops, where the window that answers a hand-over can be seen. The stand-in
// IDE offers the IDE's service, so the palette opens its Options window only when told to.
class InstanceHandoverOnDesktops : public InstanceHandover {
 protected:
  void SetUp() override {
    if (const auto missing = testing::XSession::MissingPrograms(); !missing.empty())
      GTEST_SKIP() << "not installed: " << missing;
    InstanceHandover::SetUp();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    desktop_ = std::make_unique<testing::XSession>();
    ASSERT_TRUE(desktop_->Started()) << desktop_->Error();
    ide_ = testing::ChildProcess({KWIMP_FAKEIDE, "--title", "Clarion for Windows (A.APP)"});
    ASSERT_TRUE(testing::Eventually([] { return conversation::IsOffered("ClarionWin"); }, 10s));
  }

  std::unique_ptr<testing::XSession> desktop_;
  testing::ChildProcess ide_;

  static bool IsOptions(const std::string& title) { return title == "Kwimp Options"; }
};

// A caller that connects and says nothing.
int IdleCaller(const std::filesystem::path& socketFile) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketFile.c_str());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
  close(fd);
  return -1;
}

// The palette's socket, beside the stand-in IDE's.
std::filesystem::path PaletteSocketIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_socket() && entry.path().filename().string().rfind("ClarionWin", 0) != 0) return entry.path();
  return {};
}

TEST_F(InstanceHandoverOnDesktops, AHandOverIsHeardPastACrowdOfIdleCallers) {
  Started first(program_, data_);
  ASSERT_TRUE(WaitUntilOffered(program_, 20s));
  // The crowd comes just before the second start: the service gives each caller a second.
  std::vector<int> crowd;
  for (int i = 0; i < 100; ++i)
    if (const int fd = IdleCaller(PaletteSocketIn(dir_.path() / "kwimp")); fd >= 0) crowd.push_back(fd);
  ASSERT_EQ(crowd.size(), 100u);

  Started second(program_, data_);
  EXPECT_EQ(second.WaitFor(10s), 0);
  const x11::X11WindowSystem windows;
  EXPECT_NE(testing::FindWindow(windows, IsOptions, 10s), window_system::kNoWindow)
      << "the running instance did not show its Options window";
  for (int fd : crowd) close(fd);
}

// The instance service is one per display: a start on another display shows a palette there
// rather than handing over to one the user cannot see.
TEST_F(InstanceHandoverOnDesktops, EachDisplayHasAnInstanceOfItsOwn) {
  Started first(program_, data_);
  ASSERT_TRUE(WaitUntilOffered(program_, 20s));
  {
    testing::XSession two;
    ASSERT_TRUE(two.Started()) << two.Error();
    Started second(program_, data_);
    EXPECT_TRUE(WaitUntilOffered(program_, 20s)) << "no service on the second display";
    EXPECT_EQ(second.WaitFor(500ms), std::nullopt) << "the start on the second display handed over";
    EXPECT_EQ(second.End(), 0);
  }
  // Back on the first display, a start hands over as before.
  Started again(program_, data_);
  EXPECT_EQ(again.WaitFor(10s), 0);
  const x11::X11WindowSystem windows;
  EXPECT_NE(testing::FindWindow(windows, IsOptions, 10s), window_system::kNoWindow);
}

// The palette as another user whose data directory holds a lock file that only its maker may
// open: the palette shows why in its halt box and does not run unguarded beside a library build.
TEST_F(InstanceHandoverOnDesktops, APaletteThatCannotTakeItsLockSaysWhyAndDoesNotRun) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  const uid_t uid = testing::UnusedUserId();
  const auto own = dir_.path() / "user";
  std::filesystem::create_directory(own);
  const auto lockFile = std::filesystem::path(data_) / "kwimp.lock";
  kwimp::testing::TempDir::Write(lockFile.string(), "");
  ASSERT_EQ(chmod(lockFile.c_str(), 0600), 0);
  ASSERT_EQ(chown(lockFile.c_str(), testing::kUnprivilegedId, testing::kUnprivilegedId), 0);
  for (const auto& path : {own, std::filesystem::path(data_)}) ASSERT_EQ(chown(path.c_str(), uid, uid), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);

  Started palette(program_, data_, "/dev/null",
                  Started::User{uid, {{"HOME", own}, {"XDG_RUNTIME_DIR", own}, {"KWIMP_PROFILE_DIR", own}}, {}});
  const x11::X11WindowSystem windows;
  const bool halted = testing::FindWindow(windows, [](const std::string& t) { return t == "Halt"; }, 20s) !=
                      window_system::kNoWindow;
  const auto isPaletteOrOptions = [](const std::string& t) {
    return t == "Kwimp !" || t.rfind("Kwimp on ", 0) == 0 || t == "Kwimp Options";
  };
  const bool paletteShown = testing::FindWindow(windows, isPaletteOrOptions, 0ms) != window_system::kNoWindow;
  EXPECT_TRUE(halted) << "no halt box";
  EXPECT_FALSE(paletteShown) << "the palette runs without the lock";
}

}  // namespace
}  // namespace kwimp::app
