// The data directory's lock between processes on Windows: a refused taker names the holders
// that still run, and a killed holder leaves neither its lock nor its name behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/directory_lock.h"
#include "platform/file_name.h"
#include "tests/support/temp_dir.h"

namespace kwimp::directory_lock {
namespace {

using kwimp::testing::TempDir;

// lock_holder.exe beside this test, holding the lock until it is told to go or killed.
class Holder {
 public:
  Holder(const std::filesystem::path& dir, const std::string& mode, const std::string& role) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    if (!CreatePipe(&childIn, &toChild_, &inherit, 0) || !CreatePipe(&fromChild_, &childOut, &inherit, 0)) return;
    SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const auto program = std::filesystem::path(self).parent_path() / "lock_holder.exe";
    std::wstring line = L"\"" + program.wstring() + L"\" \"" + dir.wstring() + L"\" " +
                        std::wstring(mode.begin(), mode.end()) + L" \"" + std::wstring(role.begin(), role.end()) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = childIn;
    start.hStdOutput = childOut;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process_);
    CloseHandle(childIn);
    CloseHandle(childOut);
  }
  ~Holder() {
    if (started_) {
      TerminateProcess(process_.hProcess, 9);
      WaitForSingleObject(process_.hProcess, 10000);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    if (toChild_) CloseHandle(toChild_);
    if (fromChild_) CloseHandle(fromChild_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // The holder's first line: "taken" or why not.
  std::string Said() {
    std::string text;
    char c = 0;
    DWORD n = 0;
    while (ReadFile(fromChild_, &c, 1, &n, nullptr) && n == 1 && c != '\n')
      if (c != '\r') text += c;
    return text;
  }
  DWORD Pid() const { return process_.dwProcessId; }
  void Kill() {
    TerminateProcess(process_.hProcess, 9);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  bool Started() const { return started_; }

 private:
  PROCESS_INFORMATION process_{};
  HANDLE toChild_ = nullptr;
  HANDLE fromChild_ = nullptr;
  bool started_ = false;
};

std::size_t EntriesIn(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(DirectoryLockBetweenProcesses, ARefusedTakerNamesTheHoldersThatRun) {
  TempDir dir;
  Holder first(dir.path(), "shared", "the palette");
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.Said(), "taken");
  Holder second(dir.path(), "shared", "a key import");
  ASSERT_EQ(second.Said(), "taken");

  const Result refused = TryTake(dir.path(), Mode::kExclusive, "a library build");
  EXPECT_FALSE(refused.lock);
  EXPECT_TRUE(refused.busy);
  const std::string prefix = files::Utf8Name(dir.path()) + " is in use by ";
  EXPECT_EQ(refused.why.rfind(prefix, 0), 0u) << refused.why;
  EXPECT_NE(refused.why.find("the palette (pid " + std::to_string(first.Pid()) + ")"), std::string::npos) << refused.why;
  EXPECT_NE(refused.why.find("a key import (pid " + std::to_string(second.Pid()) + ")"), std::string::npos)
      << refused.why;

  Holder excluded(dir.path(), "exclusive", "another build");
  EXPECT_EQ(excluded.Said().rfind(prefix, 0), 0u);
}

TEST(DirectoryLockBetweenProcesses, AKilledHolderLeavesNeitherItsLockNorItsName) {
  TempDir dir;
  {
    Holder holder(dir.path(), "exclusive", "a library build");
    ASSERT_EQ(holder.Said(), "taken");
    EXPECT_FALSE(TryTake(dir.path(), Mode::kShared, "the palette").lock);
    EXPECT_EQ(EntriesIn(dir.path()), 2u);  // the lock file and the holder's name
    holder.Kill();
  }
  const Result taken = TryTake(dir.path(), Mode::kExclusive, "a library build");
  EXPECT_TRUE(taken.lock) << taken.why;
  EXPECT_EQ(EntriesIn(dir.path()), 2u);  // the lock file and this holder's name only
}

// A lock file that cannot be opened (here another opening shares it with no one, as another
// user's file would refuse us): no taker goes on without the lock, and each is told why.
TEST(DirectoryLock, ALockFileThatCannotBeOpenedRefusesEveryTaker) {
  TempDir dir;
  const auto path = dir.path() / kFileName;
  const HANDLE kept = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(kept, INVALID_HANDLE_VALUE);
  for (const Mode mode : {Mode::kShared, Mode::kExclusive}) {
    const Result refused = TryTake(dir.path(), mode, "the palette");
    EXPECT_FALSE(refused.lock) << "mode " << static_cast<int>(mode);
    EXPECT_FALSE(refused.busy);
    EXPECT_NE(refused.why.find(files::Utf8Name(path) + ": cannot open the lock file: "), std::string::npos)
        << refused.why;
  }
  CloseHandle(kept);
  EXPECT_TRUE(TryTake(dir.path(), Mode::kShared, "the palette").lock);
}

}  // namespace
}  // namespace kwimp::directory_lock
