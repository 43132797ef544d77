// Real processes on Windows: the second start from one program file hands over and ends; a copy
// of the program at another path runs as an instance of its own; of starts at the same instant
// one runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/instance_service.h"
#include "platform/conversation.h"
#include "platform/file_name.h"
#include "tests/cli/run_cli.h"
#include "tests/app/wait_until_offered.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/fakeide/stand_in_process.h"

namespace kwimp::app {
namespace {

using namespace std::chrono_literals;

// A started program; its handle is closed with it.
class Process {
 public:
  Process(const std::string& program, const std::string& dataDir) {
    std::wstring line = testing::QuotedCommandLine({program, dataDir});
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        << "cannot start " << program << " (error " << GetLastError() << ")";
    CloseHandle(started.hThread);
    handle_ = started.hProcess;
    id_ = started.dwProcessId;
  }
  ~Process() {
    if (handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) TerminateProcess(handle_, 1);
    if (handle_) CloseHandle(handle_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The exit code, or nullopt if the process still runs after `limit`.
  std::optional<int> WaitFor(std::chrono::milliseconds limit) {
    if (!handle_ || WaitForSingleObject(handle_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(handle_, &code);
    return static_cast<int>(code);
  }

  // The end of the session as the system announces it, to the window the program keeps for it.
  bool EndSession() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"KwimpSessionEnd", nullptr); w;
         w = FindWindowExW(nullptr, w, L"KwimpSessionEnd", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner != id_) continue;
      if (!SendMessageW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)) return false;
      SendMessageW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
      return true;
    }
    return false;
  }

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

class InstanceHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.UseAsProfileDirectory();
    const auto built = testing::RunCli(
        dir_, {"library", "build", testing::WindowsFileName(KWIMP_SOURCE_DIR "/tests/e2e/library"), data_});
    ASSERT_EQ(built.exit, 0) << built.err;
  }

  // A copy of the program at `path` (under the test's folder), with the folders it needs.
  std::string CopyOfProgram(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const std::string copy = files::Utf8Name(std::filesystem::absolute(path).make_preferred());
    std::filesystem::copy_file(files::PathOf(program_), files::PathOf(copy));
    return copy;
  }

  kwimp::testing::TempDir dir_;
  const std::string program_ = testing::WindowsFileName(KWIMP_PROGRAM);
  const std::string data_ = dir_.File("data");
};

TEST_F(InstanceHandover, SecondStartHandsOverCopyElsewhereRunsOnItsOwn) {
  const std::string copy = CopyOfProgram(dir_.path() / "kwimp-copy.exe");
  Process first(program_, data_);
  ASSERT_TRUE(WaitUntilOffered(program_, 20s));

  Process second(program_, data_);
  EXPECT_EQ(second.WaitFor(10s), 0) << "the second start must hand over and end";

  Process other(copy, data_);
  EXPECT_TRUE(WaitUntilOffered(copy, 20s));
  EXPECT_EQ(other.WaitFor(500ms), std::nullopt) << "a copy at another path keeps running";
  EXPECT_EQ(first.WaitFor(0ms), std::nullopt);

  // The end of the session closes each window the normal way.
  for (Process* p : {&first, &other}) {
    EXPECT_TRUE(p->EndSession());
    EXPECT_EQ(p->WaitFor(10s), 0);
  }
  EXPECT_FALSE(conversation::IsOffered(InstanceServiceName(program_)));
}

// Paths that differ only after their first 79 characters are two programs all the same.
TEST_F(InstanceHandover, CopiesWhosePathsShareALongBeginningRunApart) {
  const auto deep = dir_.path() / std::string(90, 'd');
  const std::string one = CopyOfProgram(deep / "kwimp-one.exe"), two = CopyOfProgram(deep / "kwimp-two.exe");
  Process first(one, data_);
  ASSERT_TRUE(WaitUntilOffered(one, 20s));
  Process second(two, data_);
  EXPECT_TRUE(WaitUntilOffered(two, 20s)) << "the second copy must offer a service of its own";
  EXPECT_EQ(second.WaitFor(500ms), std::nullopt) << "the second copy handed over to the first";
  for (Process* p : {&first, &second}) {
    EXPECT_TRUE(p->EndSession());
    EXPECT_EQ(p->WaitFor(10s), 0);
  }
}

TEST_F(InstanceHandover, OfStartsAtTheSameInstantOneRuns) {
  for (int round = 0; round < 2; ++round) {
    Process a(program_, data_), b(program_, data_);
    ASSERT_TRUE(WaitUntilOffered(program_, 20s));
    // The one that lost hands over once the winner offers the service.
    std::optional<int> endedA, endedB;
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         !endedA && !endedB && std::chrono::steady_clock::now() < end;)
      endedA = a.WaitFor(0ms), endedB = b.WaitFor(50ms);
    std::this_thread::sleep_for(1s);
    endedA = a.WaitFor(0ms), endedB = b.WaitFor(0ms);
    ASSERT_NE(endedA.has_value(), endedB.has_value())
        << "round " << round << ": " << (endedA ? "both ended" : "both stay alive");
    EXPECT_EQ(endedA ? *endedA : *endedB, 0);
    Process& survivor = endedA ? b : a;
    EXPECT_TRUE(survivor.EndSession());
    EXPECT_EQ(survivor.WaitFor(10s), 0);
  }
}

// An instance that holds the name but never acknowledges (here this test, whose service accepts
// no command): the start waits for it, then fails.
TEST_F(InstanceHandover, AStartThatGetsNoAcknowledgementFails) {
  auto service = conversation::Offer(InstanceServiceName(program_), {}, [](const std::string&) {});
  ASSERT_NE(service, nullptr);
  Process second(program_, data_);
  EXPECT_EQ(second.WaitFor(kStartingInstanceWait + 20s), 1);
}

}  // namespace
}  // namespace kwimp::app
