// Two real processes on Windows: the second start from one program file hands over and ends; a
// copy of the program at another path runs as an instance of its own.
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

TEST(InstanceHandover, SecondStartHandsOverCopyElsewhereRunsOnItsOwn) {
  kwimp::testing::TempDir dir;
  dir.UseAsProfileDirectory();
  const std::string program = testing::WindowsFileName(KWIMP_PROGRAM);
  const std::string copy = files::Utf8Name(std::filesystem::absolute(dir.path() / "kwimp-copy.exe").make_preferred());
  std::filesystem::copy_file(files::PathOf(program), files::PathOf(copy));
  const std::string data = dir.File("data");
  const auto built =
      testing::RunCli(dir, {"library", "build", testing::WindowsFileName(KWIMP_SOURCE_DIR "/tests/e2e/library"), data});
  ASSERT_EQ(built.exit, 0) << built.err;

  Process first(program, data);
  ASSERT_TRUE(WaitUntilOffered(program, 20s));

  Process second(program, data);
  EXPECT_EQ(second.WaitFor(10s), 0) << "the second start must hand over and end";

  Process other(copy, data);
  EXPECT_TRUE(WaitUntilOffered(copy, 20s));
  EXPECT_EQ(other.WaitFor(500ms), std::nullopt) << "a copy at another path keeps running";
  EXPECT_EQ(first.WaitFor(0ms), std::nullopt);

  // The end of the session closes each window the normal way.
  for (Process* p : {&first, &other}) {
    EXPECT_TRUE(p->EndSession());
    EXPECT_EQ(p->WaitFor(10s), 0);
  }
  EXPECT_FALSE(conversation::IsOffered(InstanceServiceName(program)));
}

}  // namespace
}  // namespace kwimp::app
