// <windows.h> first: platform/desktop.h must keep its OpenDesktop from the system's macro.
#include <windows.h>

#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/eventually.h"

namespace kwimp::desktop {
namespace {

// The session's end reaches the program through the hidden window the desktop keeps for it.
HWND SessionWindow() {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"KwimpSessionEnd", nullptr); w;
       w = FindWindowExW(nullptr, w, L"KwimpSessionEnd", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId()) return w;
  }
  return nullptr;
}

TEST(Win32Desktop, AnswersOnAnInteractiveDesktop) {
  const auto desktop = OpenDesktop();
  EXPECT_EQ(desktop->WindowSystemFault(), "");
  EXPECT_EQ(desktop->KeyboardFault(), "");
  EXPECT_NE(desktop->Windows().Desktop(), window_system::kNoWindow);
}

// The system ends the process once WM_ENDSESSION is answered, so the answer waits until the
// program is done with the session's end (it closes its main window and lets the handler go).
TEST(Win32Desktop, SessionEndCallsTheLatestHandlerAndWaitsForTheProgramToFinish) {
  const auto desktop = OpenDesktop();
  std::atomic<int> first = 0, second = 0;
  desktop->OnSessionEnd([&] { ++first; });
  HWND window = SessionWindow();
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);  // it may end
  SendMessageW(window, WM_ENDSESSION, FALSE, 0);  // another program said no: nothing happens
  EXPECT_EQ(first, 0);

  std::atomic<bool> answered = false;
  std::thread system([&] {
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    answered = true;
  });
  ASSERT_TRUE(testing::Eventually([&] { return first == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(answered) << "the session may end before the program has closed";
  desktop->OnSessionEnd([&] { ++second; });  // done with the first handler
  system.join();
  EXPECT_TRUE(answered);

  window = SessionWindow();
  ASSERT_TRUE(window);
  std::thread again([&] { SendMessageW(window, WM_ENDSESSION, TRUE, 0); });
  ASSERT_TRUE(testing::Eventually([&] { return second == 1; }));
  EXPECT_EQ(first, 1);
  desktop->OnSessionEnd({});
  again.join();
  EXPECT_EQ(SessionWindow(), nullptr);
}

}  // namespace
}  // namespace kwimp::desktop
