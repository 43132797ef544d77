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

// Any text serves as a service name; this one has the backslashes of a path.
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
  EXPECT_EQ(Send(kName, "INFRONT"), Delivery::kNoService);
  auto service = Offer(kName, {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(IsOffered(kName));
  EXPECT_EQ(Offer(kName, {"INFRONT"}, Recorder()), nullptr);  // never a second server
  EXPECT_FALSE(IsOffered("C:\\OTHER\\KWIMP.EXE"));

  for (const char* ignored : {"infront", "INFRONT ", "", "OTHER"})
    EXPECT_EQ(Send(kName, ignored), Delivery::kNotAcknowledged) << ignored;
  // Too long: not read, the service goes on.
  EXPECT_EQ(Send(kName, std::string(5000, 'x')), Delivery::kNotAcknowledged);
  EXPECT_EQ(Send(kName, "INFRONT"), Delivery::kAcknowledged);
  // Execute transactions are synchronous: the handler has run when Send returns.
  EXPECT_EQ(Received(), std::vector<std::string>{"INFRONT"});

  service.reset();
  EXPECT_FALSE(IsOffered(kName));
  EXPECT_EQ(Send(kName, "INFRONT"), Delivery::kNoService);
  EXPECT_NE(Offer(kName, {"INFRONT"}, Recorder()), nullptr);  // the name is free again
}

// A program file's path may hold any character. (The commands are ASCII: Wine guesses whether
// an execute string is ANSI or Unicode and reads a short non-ASCII one as ANSI.)
TEST_F(Dde, NonAsciiNames) {
  const std::string name = "C:\\\xC3\x9C" "BER \xE6\x97\xA5\xE6\x9C\xAC\\KWIMP.EXE";
  auto service = Offer(name, {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_FALSE(IsOffered("C:\\UBER \xE6\x97\xA5\xE6\x9C\xAC\\KWIMP.EXE"));
  EXPECT_EQ(Send(name, "INFRONT"), Delivery::kAcknowledged);
  EXPECT_EQ(Received(), std::vector<std::string>{"INFRONT"});
}

// The instance service's name stands for the program file's whole path, whatever its length
// and case, and serves as a DDE service name.
TEST_F(Dde, TheInstanceServiceNameOfAWindowsPath) {
  const std::string deep = "C:\\Users\\J\xC3\xBCrgen\\" + std::string(80, 'd') + "\\";
  EXPECT_EQ(app::InstanceServiceName(deep + "kwimp.exe"), app::InstanceServiceName(deep + "KWIMP.EXE"));
  EXPECT_NE(app::InstanceServiceName(deep + "kwimp.exe"), app::InstanceServiceName(deep + "kwimp2.exe"));
  bool inFront = false;
  auto service = app::OfferInstanceService(deep + "kwimp.exe", [&] { inFront = true; });
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(app::ClaimOrHandOver(deep + "kwimp.exe", true), app::HandOver::kHandedOver);
  EXPECT_TRUE(inFront);
  EXPECT_FALSE(IsOffered(app::InstanceServiceName(deep + "kwimp2.exe")));
}

// A claimed name is no one else's until the claim goes, whether or not it is offered yet.
TEST_F(Dde, OneClaimPerName) {
  auto first = ClaimName(kName);
  ASSERT_NE(first.claim, nullptr);
  const auto second = ClaimName(kName);
  EXPECT_EQ(second.claim, nullptr);
  EXPECT_TRUE(second.busy);
  EXPECT_EQ(Offer(kName, {"INFRONT"}, Recorder()), nullptr);
  first.claim.reset();
  EXPECT_NE(ClaimName(kName).claim, nullptr);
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
    EXPECT_EQ(Send(kName, "INFRONT"), Delivery::kAcknowledged);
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
