// Two real processes: the second start from one program file hands over and ends; a copy of the
// program at another path runs as an instance of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/instance_service.h"
#include "platform/conversation.h"
#include "tests/app/wait_until_offered.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kwimp::app {
namespace {

using namespace std::chrono_literals;

pid_t Start(const std::string& program, const std::string& dataDir) {
  pid_t pid = 0;
  const char* argv[] = {program.c_str(), dataDir.c_str(), nullptr};
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  return pid;
}

// The exit status, or nullopt if the process still runs after `limit`.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

TEST(InstanceHandover, SecondStartHandsOverCopyElsewhereRunsOnItsOwn) {
  kwimp::testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("KWIMP_PROFILE_DIR", dir.path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string program = std::filesystem::canonical(KWIMP_PROGRAM).string();
  const std::string copy = dir.File("kwimp-copy");
  std::filesystem::copy_file(program, copy);
  const std::string data = dir.File("data");
  ASSERT_EQ(std::system((std::string(KWIMP_CLI) + " library build " KWIMP_SOURCE_DIR "/tests/e2e/library " + data +
                         " >/dev/null").c_str()),
            0);

  const pid_t first = Start(program, data);
  ASSERT_TRUE(WaitUntilOffered(program, 20s));

  const pid_t second = Start(program, data);
  EXPECT_EQ(WaitFor(second, 10s), 0) << "the second start must hand over and end";

  const pid_t other = Start(copy, data);
  EXPECT_TRUE(WaitUntilOffered(copy, 20s));
  EXPECT_EQ(WaitFor(other, 500ms), std::nullopt) << "a copy at another path keeps running";
  EXPECT_EQ(WaitFor(first, 0ms), std::nullopt);

  // The end of the session closes each window the normal way.
  for (pid_t pid : {first, other}) {
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 10s), 0);
  }
  EXPECT_FALSE(conversation::IsOffered(InstanceServiceName(program)));
}

}  // namespace
}  // namespace kwimp::app
