#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/conversation.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/backend/helper_process.h"

namespace kwimp::conversation {
namespace {

using win32::testing::HelperProcess;
using win32::testing::WaitUntil;

// A service name as the instance hand-over builds it: a Windows path in upper case.
constexpr char kName[] = "C:\\PROGRAM FILES\\KWIMP\\KWIMP.EXE";

class Dde : public ::testing::Test {
 protected:
  CommandHandler Recorder() {
    return [this](const std::string& command) {
      std::lock_guard lock(mutex_);
      received_.push_back(command);
    };
  }
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  std::mutex mutex_;
  std::vector<std::string> received_;
};

TEST_F(Dde, OneServicePerNameAndOnlyItsExactCommands) {
  EXPECT_FALSE(IsOffered(kName));
  EXPECT_FALSE(Send(kName, "INFRONT"));
  auto service = Offer(kName, {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(IsOffered(kName));
  EXPECT_EQ(Offer(kName, {"INFRONT"}, Recorder()), nullptr);  // never a second server
  EXPECT_FALSE(IsOffered("C:\\OTHER\\KWIMP.EXE"));

  for (const char* ignored : {"infront", "INFRONT ", "", "OTHER"}) EXPECT_TRUE(Send(kName, ignored)) << ignored;
  EXPECT_TRUE(Send(kName, std::string(5000, 'x')));  // too long: not read, the service goes on
  EXPECT_TRUE(Send(kName, "INFRONT"));
  // Execute transactions are synchronous: the handler has run when Send returns.
  EXPECT_EQ(Received(), std::vector<std::string>{"INFRONT"});

  service.reset();
  EXPECT_FALSE(IsOffered(kName));
  EXPECT_FALSE(Send(kName, "INFRONT"));
  EXPECT_NE(Offer(kName, {"INFRONT"}, Recorder()), nullptr);  // the name is free again
}

// A program file's path may hold any character. (The commands are ASCII: Wine guesses whether
// an execute string is ANSI or Unicode and reads a short non-ASCII one as ANSI.)
TEST_F(Dde, NonAsciiNames) {
  const std::string name = "C:\\\xC3\x9C" "BER \xE6\x97\xA5\xE6\x9C\xAC\\KWIMP.EXE";
  auto service = Offer(name, {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_FALSE(IsOffered("C:\\UBER \xE6\x97\xA5\xE6\x9C\xAC\\KWIMP.EXE"));
  EXPECT_TRUE(Send(name, "INFRONT"));
  EXPECT_EQ(Received(), std::vector<std::string>{"INFRONT"});
}

// The hand-over of a second instance, each way between two processes.
TEST_F(Dde, HandOverBetweenProcesses) {
  {
    HelperProcess running(std::wstring(L"offer \"") + L"C:\\PROGRAM FILES\\KWIMP\\KWIMP.EXE" + L"\"");
    ASSERT_TRUE(running.Started());
    const HWND frame = running.Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(IsOffered(kName));
    EXPECT_EQ(Offer(kName, {"INFRONT"}, Recorder()), nullptr);
    EXPECT_TRUE(Send(kName, "INFRONT"));
    const win32::Win32WindowSystem windows;
    EXPECT_TRUE(WaitUntil([&] { return windows.Title(reinterpret_cast<std::uintptr_t>(frame)) == "got INFRONT"; }));
    running.Close();
    EXPECT_FALSE(IsOffered(kName));
  }
  auto service = Offer(kName, {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  HelperProcess second(L"send \"C:\\PROGRAM FILES\\KWIMP\\KWIMP.EXE\" INFRONT");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_EQ(Received(), std::vector<std::string>{"INFRONT"});
}

}  // namespace
}  // namespace kwimp::conversation
