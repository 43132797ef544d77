// The global hotkey with RegisterHotKey under Wine: presses come from SendInput as a user's
// would, and the helper process holds a hotkey of its own.
#include "platform/win32/win32_hotkey.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/win32/backend/helper_process.h"

namespace kwimp::win32 {
namespace {

using hotkey::kAlt;
using hotkey::kCtrl;
using hotkey::Outcome;
using testing::HelperProcess;
using testing::WaitUntil;

const hotkey::KeyCombination kCtrlAltK{kCtrl | kAlt, 'K'};
const hotkey::KeyCombination kCtrlAltJ{kCtrl | kAlt, 'J'};

// In each pair the second value is true for a key up and false for a key down. The whole batch
// goes through one SendInput call, so other input cannot slip in between its events.
void Send(const std::vector<std::pair<WORD, bool>>& keys) {
  std::vector<INPUT> inputs;
  for (const auto& [vk, up] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The modifiers go down before the key and come up after it, so both are held at the moment `vk`
// goes down.
void PressCtrlAlt(WORD vk) {
  Send({{VK_CONTROL, false}, {VK_MENU, false}, {vk, false}, {vk, true}, {VK_MENU, true}, {VK_CONTROL, true}});
}

// The low bit is the toggle state, not whether the key is held. GetKeyState follows the messages
// this thread has taken, so after a Send the change shows only once messages are handled, as
// WaitUntil does.
bool CapsLockOn() { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

std::wstring TitleOf(HWND window) {
  wchar_t title[128] = {};
  GetWindowTextW(window, title, 128);
  return title;
}

class Win32Hotkey : public ::testing::Test {
 protected:
  // Caps Lock outlives the test, so a test that leaves it on would change the keyboard for the
  // next one.
  void TearDown() override {
    if (CapsLockOn()) Send({{VK_CAPITAL, false}, {VK_CAPITAL, true}});
  }

  hotkey::Registration Register(const hotkey::KeyCombination& combination) {
    return hotkeys.Register(combination, [this] { ++presses; });
  }

  // Waits for `count` presses; then a moment more, so that one too many shows.
  bool PressesCome(int count) {
    // `count` is the total since the fixture was made, not since the last call. With 0 the wait is
    // met at once, and only the pause below can reveal an unwanted press.
    const bool reached = WaitUntil([&] { return presses >= count; }, std::chrono::seconds(5));
    Sleep(300);
    return reached && presses == count;
  }

  Win32Hotkeys hotkeys;
  std::atomic<int> presses{0};
};

TEST_F(Win32Hotkey, EachPressCallsBackOnceAlsoWithCapsLockOn) {
  const auto result = Register(kCtrlAltK);
  ASSERT_EQ(result.outcome, Outcome::kRegistered) << result.detail;
  PressCtrlAlt('K');
  EXPECT_TRUE(PressesCome(1)) << presses;
  Send({{VK_CAPITAL, false}, {VK_CAPITAL, true}});
  ASSERT_TRUE(WaitUntil(CapsLockOn));
  PressCtrlAlt('K');
  EXPECT_TRUE(PressesCome(2)) << presses;
  // The key alone is not the hotkey.
  Send({{'K', false}, {'K', true}});
  EXPECT_TRUE(PressesCome(2)) << presses;
}

TEST_F(Win32Hotkey, HoldingTheKeysDownDoesNotRepeatThePress) {
  ASSERT_EQ(Register(kCtrlAltK).outcome, Outcome::kRegistered);
  // Key downs without a key up between them are the keyboard's auto-repeat, at its pace.
  Send({{VK_CONTROL, false}, {VK_MENU, false}, {'K', false}});
  // Three more downs of K while it is held must add nothing: the first down counts 1, and only the
  // press after the key up makes it 2, with Ctrl and Alt held throughout.
  for (int i = 0; i < 3; ++i) {
    Sleep(100);
    Send({{'K', false}});
  }
  Sleep(100);
  Send({{'K', true}});
  Sleep(200);
  Send({{'K', false}, {'K', true}, {VK_MENU, true}, {VK_CONTROL, true}});
  EXPECT_TRUE(PressesCome(2)) << presses;
}

TEST_F(Win32Hotkey, ACombinationAnotherProgramHoldsIsTaken) {
  HelperProcess helper(L"hotkey");
  ASSERT_TRUE(helper.Started());
  const HWND frame = helper.Frame();
  ASSERT_TRUE(frame);
  // Makes sure the helper really holds the combination, so that kTaken below has a known cause.
  ASSERT_EQ(TitleOf(frame), L"hotkey registered");
  const auto result = Register(kCtrlAltJ);
  EXPECT_EQ(result.outcome, Outcome::kTaken);
  EXPECT_EQ(result.detail, "another program");
  helper.Close();
  // Once that program is gone, the combination is free.
  EXPECT_EQ(Register(kCtrlAltJ).outcome, Outcome::kRegistered);
}

TEST_F(Win32Hotkey, UnregisteringAndRegisteringAnotherGiveTheKeyBack) {
  ASSERT_EQ(Register(kCtrlAltJ).outcome, Outcome::kRegistered);
  {
    HelperProcess helper(L"hotkey");
    ASSERT_TRUE(helper.Frame());
    EXPECT_EQ(TitleOf(helper.Frame()), L"hotkey taken");
  }
  // There is no Unregister before this: registering K must itself release J, which the second
  // helper then obtains.
  ASSERT_EQ(Register(kCtrlAltK).outcome, Outcome::kRegistered);
  {
    HelperProcess helper(L"hotkey");
    ASSERT_TRUE(helper.Frame());
    EXPECT_EQ(TitleOf(helper.Frame()), L"hotkey registered");
  }
  hotkeys.Unregister();
  PressCtrlAlt('K');
  EXPECT_TRUE(PressesCome(0)) << presses;
  EXPECT_EQ(Register({hotkey::kShift, 'K'}).outcome, Outcome::kInvalid);
}

}  // namespace
}  // namespace kwimp::win32
