#include "platform/win32/win32_keyboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/utf16.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/backend/helper_process.h"

namespace kwimp::win32 {
namespace {

using keyboard::Delivery;
using testing::HelperProcess;
using testing::WaitUntil;

constexpr std::chrono::seconds kDeliveryLimit{30};

window_system::WindowHandle W(HWND h) { return reinterpret_cast<window_system::WindowHandle>(h); }

// The text of a window of another process (GetWindowText reads only captions there).
std::string TextOf(HWND window) {
  wchar_t buffer[8192] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &length);
  return Narrow(std::wstring_view(buffer, length));
}

void TapKey(WORD vk) {
  INPUT tap[2] = {};
  for (INPUT& input : tap) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
  }
  tap[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, tap, sizeof(INPUT));
}

bool CapsLockOn() { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

// The helper's EDIT control in front with the focus, and a keyboard aimed at its frame.
class Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(helper.Started());
    frame = helper.Frame();
    ASSERT_TRUE(frame);
    edit = FindWindowExW(frame, nullptr, L"EDIT", nullptr);
    keyLog = FindWindowExW(frame, nullptr, L"STATIC", nullptr);
    ASSERT_TRUE(edit && keyLog);
    ASSERT_TRUE(windows.Activate(W(frame)));
    ASSERT_TRUE(WaitUntil([&] { return windows.FocusedTopLevel() == W(frame); }));
    keys.SetTarget(W(frame));
  }

  // Waits for the EDIT control to show `expected` (keys are read by the target at its own pace).
  std::string Typed(const std::string& expected) {
    std::string text;
    WaitUntil([&] { return (text = TextOf(edit)) == expected; }, kDeliveryLimit);
    return text;
  }

  HelperProcess helper{L"edit"};
  Win32WindowSystem windows;
  Win32Keyboard keys{windows};
  HWND frame = nullptr, edit = nullptr, keyLog = nullptr;
};

TEST_F(Typing, TextArrivesExactly) {
  const std::string line =
      "Mixed Case, punctuation: (a+b)*[c]{d}; \"q\" 'x' ~!@#$%^&_=|\\/<>? "
      "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\xF0\x9D\x84\x9E\tend";
  keys.InjectText(line + "\rnext\nlast\r\n");
  EXPECT_EQ(keys.Await(kDeliveryLimit), Delivery::kDelivered);
  // The EDIT control keeps each Enter as CR LF.
  const std::string expected = line + "\r\nnext\r\nlast\r\n";
  EXPECT_EQ(Typed(expected), expected);
}

TEST_F(Typing, CapsLockChangesNothing) {
  const bool before = CapsLockOn();
  if (!before) TapKey(VK_CAPITAL);
  ASSERT_TRUE(WaitUntil([] { return CapsLockOn(); }));
  keys.InjectText("Caps Lock: aBc XyZ 1!");
  EXPECT_EQ(keys.Await(kDeliveryLimit), Delivery::kDelivered);
  EXPECT_EQ(Typed("Caps Lock: aBc XyZ 1!"), "Caps Lock: aBc XyZ 1!");
  EXPECT_TRUE(CapsLockOn());  // left as the user had it
  if (!before) TapKey(VK_CAPITAL);
}

TEST_F(Typing, KeyCodesPressTheirModifiersAndExtendedKeys) {
  // Ctrl+K, Shift+Right, Ctrl+Shift+Home, Alt-less Delete, then plain text: each key logged as
  // virtual key / extended / Shift,Ctrl,Alt / tagged as ours.
  keys.InjectKey(keyboard::kCtrl | 'K');
  keys.InjectKey(keyboard::kShift | VK_RIGHT);
  keys.InjectKey(keyboard::kCtrl | keyboard::kShift | VK_HOME);
  keys.InjectKey(VK_DELETE);
  keys.InjectKey(0x82);  // a mouse-release code presses nothing
  keys.InjectText("a");
  EXPECT_EQ(keys.Await(kDeliveryLimit), Delivery::kDelivered);
  const std::string expected =
      "11/0/0,1,0/1;4B/0/0,1,0/1;"
      "10/0/1,0,0/1;27/1/1,0,0/1;"
      "10/0/1,0,0/1;11/0/1,1,0/1;24/1/1,1,0/1;"
      "2E/1/0,0,0/1;"
      "E7/0/0,0,0/1;";
  std::string log;
  EXPECT_TRUE(WaitUntil([&] { return (log = TextOf(keyLog)) == expected; }, kDeliveryLimit)) << log;
  EXPECT_EQ(Typed("a"), "a");
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);  // nothing is left pressed
  EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(Typing, NoKeyGoesToAnotherWindowAndTheRestIsRefused) {
  keys.InjectText("abc");
  ASSERT_EQ(keys.Await(kDeliveryLimit), Delivery::kDelivered);
  ASSERT_EQ(Typed("abc"), "abc");

  // The user turns to a window of another program (this test's own) before the next keys.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KwimpOtherProgram";
  RegisterClassExW(&windowClass);
  const HWND other = CreateWindowExW(0, L"KwimpOtherProgram", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                     200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  const HWND otherEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 280, 150, other,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(windows.Activate(W(other)));
  SetFocus(otherEdit);
  ASSERT_TRUE(WaitUntil([&] { return windows.FocusedTopLevel() == W(other); }));

  keys.InjectText("def");
  EXPECT_EQ(keys.Result(), Delivery::kPending);  // waiting for the target to come back
  // Handle this window's messages while the keyboard waits and refuses, so a key sent here
  // would show in its EDIT control.
  EXPECT_TRUE(WaitUntil([&] { return keys.Result() == Delivery::kRefused; }, kDeliveryLimit));
  keys.InjectText("ghi");  // refused too, until the caller drops what is pending
  EXPECT_EQ(keys.Result(), Delivery::kRefused);
  WaitUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(TextOf(otherEdit), "");

  // After DropPending the keys start afresh, and a target back in front within the wait gets them.
  keys.DropPending();
  EXPECT_EQ(keys.Result(), Delivery::kDelivered);
  keys.InjectText("jk");
  EXPECT_EQ(keys.Result(), Delivery::kPending);
  ASSERT_TRUE(windows.Activate(W(frame)));
  EXPECT_EQ(keys.Await(kDeliveryLimit), Delivery::kDelivered);
  EXPECT_EQ(Typed("abcjk"), "abcjk");
  EXPECT_EQ(TextOf(otherEdit), "");
  DestroyWindow(other);
}

}  // namespace
}  // namespace kwimp::win32
