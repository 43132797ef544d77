#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "app/instance_service.h"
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

// The instance service's name is the program file's Windows path in upper case, cut to 79
// characters, and serves as a DDE service name as it is.
TEST_F(Dde, TheInstanceServiceNameOfAWindowsPath) {
  EXPECT_EQ(app::InstanceServiceName("c:\\Program Files\\Kwimp\\kwimp.exe"), kName);
  const std::string deep = "C:\\Users\\J\xC3\xBCrgen\\" + std::string(80, 'd') + "\\kwimp.exe";
  const std::string name = app::InstanceServiceName(deep);
  EXPECT_EQ(name, "C:\\USERS\\J\xC3\x9CRGEN\\" + std::string(79 - 16, 'D'));
  bool inFront = false;
  auto service = app::OfferInstanceService(deep, [&] { inFront = true; });
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(app::HandOverToRunningInstance(deep));
  EXPECT_TRUE(inFront);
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

// A connect asks every top-level window in the system and waits for each thread's answer. A
// caller that asked once and then waits for something without handling messages (a test for a
// process, a program for its worker) must not hold up the next process's connect.
TEST_F(Dde, AskingLeavesTheCallerNothingThatHoldsUpOthers) {
  EXPECT_FALSE(IsOffered(kName));
  HelperProcess running(std::wstring(L"offer \"") + L"C:\\PROGRAM FILES\\KWIMP\\KWIMP.EXE" + L"\"");
  ASSERT_TRUE(running.Started());
  // The helper asks for the name before it offers it and shows its frame; wait here without
  // handling this thread's messages.
  HWND frame = nullptr;
  for (int i = 0; i < 500 && !frame; ++i) {
    Sleep(20);
    frame = FindWindowW(L"KwimpHelperFrame", nullptr);
    if (frame && !IsWindowVisible(frame)) frame = nullptr;
  }
  EXPECT_TRUE(frame) << "the helper's connect waited for this thread";
  EXPECT_TRUE(IsOffered(kName));
}

}  // namespace
}  // namespace kwimp::conversation
