// <windows.h> first: platform/desktop.h must keep its OpenDesktop from the system's macro.
#include <windows.h>

#include "platform/desktop.h"

#include <gtest/gtest.h>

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

TEST(Win32Desktop, SessionEndCallsTheLatestHandlerOnlyWhenTheSessionEnds) {
  const auto desktop = OpenDesktop();
  int first = 0, second = 0;
  desktop->OnSessionEnd([&] { ++first; });
  HWND window = SessionWindow();
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);  // it may end
  SendMessageW(window, WM_ENDSESSION, FALSE, 0);  // another program said no: nothing happens
  EXPECT_EQ(first, 0);
  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(first, 1);

  desktop->OnSessionEnd([&] { ++second; });
  window = SessionWindow();
  ASSERT_TRUE(window);
  SendMessageW(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  desktop->OnSessionEnd({});
  EXPECT_EQ(SessionWindow(), nullptr);
}

}  // namespace
}  // namespace kwimp::desktop
