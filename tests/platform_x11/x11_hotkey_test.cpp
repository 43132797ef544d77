// The global hotkey against a real X server: presses come from XTest as a user's would, and
// another client of the server holds grabs of its own.
#include "platform/x11/x11_hotkey.h"

// Before Xlib, whose macros (None, Status) would rename gtest's own names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/x11/x_display.h"
#include "tests/platform_x11/x_session.h"

namespace kwimp::x11 {
namespace {

using hotkey::kAlt;
using hotkey::kCtrl;
using hotkey::KeyCombination;
using hotkey::Outcome;
using testing::Eventually;

const KeyCombination kCtrlAltK{kCtrl | kAlt, 'K'};
const KeyCombination kCtrlAltJ{kCtrl | kAlt, 'J'};

// Another program on the same server, grabbing keys on the root window as a hotkey tool does.
class OtherClient {
 public:
  explicit OtherClient(const std::string& display) : display_(Connect(display)) {}
  bool Connected() const { return display_ != nullptr; }

  // Grabs the key with exactly these modifiers; the server's error code, 0 when it is granted.
  int Grab(const char* keysymName, unsigned modifiers) {
    ErrorTrap trap(display_.get());
    XGrabKey(display_.get(), Keycode(keysymName), modifiers, DefaultRootWindow(display_.get()), False, GrabModeAsync,
             GrabModeAsync);
    return trap.Sync();
  }
  void Ungrab(const char* keysymName, unsigned modifiers) {
    XUngrabKey(display_.get(), Keycode(keysymName), modifiers, DefaultRootWindow(display_.get()));
    XSync(display_.get(), False);
  }

 private:
  int Keycode(const char* keysymName) { return XKeysymToKeycode(display_.get(), XStringToKeysym(keysymName)); }
  DisplayPtr display_;
};

class X11Hotkey : public testing::XSessionSuite {
 protected:
  void SetUp() override {
    XSessionSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    probe = std::make_unique<testing::XProbe>(session->Display());
    other = std::make_unique<OtherClient>(session->Display());
    ASSERT_TRUE(probe->Connected() && other->Connected());
  }
  void TearDown() override {
    if (!probe) return;
    probe->SetNumLock(false);
    probe->SetCapsLock(false);
  }

  // Ctrl+Alt and the key, pressed and released as a user does.
  void Press(const char* key) {
    probe->SetKeyDown("Control_L", true);
    probe->SetKeyDown("Alt_L", true);
    probe->SetKeyDown(key, true);
    probe->SetKeyDown(key, false);
    probe->SetKeyDown("Alt_L", false);
    probe->SetKeyDown("Control_L", false);
  }

  // Waits for `count` presses to have come; then a moment more, so that one too many shows.
  bool PressesCome(int count) {
    const bool reached = Eventually([&] { return presses >= count; }, std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return reached && presses == count;
  }

  hotkey::Registration Register(const KeyCombination& combination) {
    return hotkeys->Register(combination, [this] { ++presses; });
  }

  std::unique_ptr<testing::XProbe> probe;
  std::unique_ptr<OtherClient> other;
  std::unique_ptr<X11Hotkeys> hotkeys = std::make_unique<X11Hotkeys>(session ? session->Display() : "");
  std::atomic<int> presses{0};
};

TEST_F(X11Hotkey, EachPressCallsBackOnceWhateverLockIsOn) {
  const auto result = Register(kCtrlAltK);
  ASSERT_EQ(result.outcome, Outcome::kRegistered) << result.detail;
  struct Locks {
    const char* what;
    bool numLock, capsLock;
  };
  int expected = 0;
  for (const Locks locks : {Locks{"no lock", false, false}, Locks{"Num Lock", true, false},
                            Locks{"Caps Lock", false, true}, Locks{"both", true, true}}) {
    SCOPED_TRACE(locks.what);
    probe->SetNumLock(locks.numLock);
    probe->SetCapsLock(locks.capsLock);
    Press("k");
    EXPECT_TRUE(PressesCome(++expected)) << presses;
  }
  // The key alone, or with another modifier set, is not the hotkey.
  probe->SetNumLock(false);
  probe->SetCapsLock(false);
  probe->SetKeyDown("k", true);
  probe->SetKeyDown("k", false);
  EXPECT_TRUE(PressesCome(expected)) << presses;
}

TEST_F(X11Hotkey, HoldingTheKeysDownDoesNotRepeatThePress) {
  ASSERT_EQ(Register(kCtrlAltK).outcome, Outcome::kRegistered);
  probe->SetKeyDown("Control_L", true);
  probe->SetKeyDown("Alt_L", true);
  probe->SetKeyDown("k", true);
  // Past the server's auto-repeat delay (660 ms by default), then a few repeats.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  probe->SetKeyDown("k", false);
  probe->SetKeyDown("k", true);  // a second press with the modifiers still held
  probe->SetKeyDown("k", false);
  probe->SetKeyDown("Alt_L", false);
  probe->SetKeyDown("Control_L", false);
  EXPECT_TRUE(PressesCome(2)) << presses;
}

TEST_F(X11Hotkey, ACombinationAnotherClientGrabbedIsTakenAndLeftToIt) {
  ASSERT_EQ(other->Grab("j", ControlMask | Mod1Mask | Mod2Mask), 0);  // held with Num Lock on
  const auto result = Register(kCtrlAltJ);
  EXPECT_EQ(result.outcome, Outcome::kTaken);
  EXPECT_EQ(result.detail, "another program");
  // The variants that were granted before the refusal were given back: once the other client
  // lets go, each of them is free.
  other->Ungrab("j", ControlMask | Mod1Mask | Mod2Mask);
  for (const unsigned locks : {0u, static_cast<unsigned>(LockMask), static_cast<unsigned>(Mod2Mask)}) {
    EXPECT_EQ(other->Grab("j", ControlMask | Mod1Mask | locks), 0) << locks;
    other->Ungrab("j", ControlMask | Mod1Mask | locks);
  }
  // And nothing of the refused combination calls back.
  probe->SetNumLock(false);
  Press("j");
  EXPECT_TRUE(PressesCome(0)) << presses;
}

TEST_F(X11Hotkey, UnregisteringAndRegisteringAnotherGiveTheKeyBack) {
  ASSERT_EQ(Register(kCtrlAltJ).outcome, Outcome::kRegistered);
  EXPECT_EQ(other->Grab("j", ControlMask | Mod1Mask), BadAccess);
  ASSERT_EQ(Register(kCtrlAltK).outcome, Outcome::kRegistered);
  EXPECT_EQ(other->Grab("j", ControlMask | Mod1Mask | Mod2Mask), 0);
  other->Ungrab("j", ControlMask | Mod1Mask | Mod2Mask);

  hotkeys->Unregister();
  EXPECT_EQ(other->Grab("k", ControlMask | Mod1Mask | LockMask), 0);
  other->Ungrab("k", ControlMask | Mod1Mask | LockMask);
  Press("k");
  EXPECT_TRUE(PressesCome(0)) << presses;
  // The service can take it up again after another client let go.
  ASSERT_EQ(Register(kCtrlAltK).outcome, Outcome::kRegistered);
  Press("k");
  EXPECT_TRUE(PressesCome(1)) << presses;
}

TEST_F(X11Hotkey, WithoutAServerOrAUsableKeyNothingIsRegistered) {
  EXPECT_EQ(Register({hotkey::kShift, 'K'}).outcome, Outcome::kInvalid);
  X11Hotkeys nowhere(":9999");
  const auto result = nowhere.Register(kCtrlAltK, [] {});
  EXPECT_EQ(result.outcome, Outcome::kUnavailable);
  EXPECT_EQ(result.detail, "no X display (DISPLAY is \":9999\")");
}

}  // namespace
}  // namespace kwimp::x11
