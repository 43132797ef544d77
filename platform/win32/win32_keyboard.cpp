#include "platform/win32/win32_keyboard.h"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/key_delivery.h"
#include "platform/typed_keys.h"
#include "platform/win32/injected_input.h"
#include "platform/win32/win32_window_system.h"

namespace kwimp::win32 {
namespace {

// One key press and release, one UTF-16 unit of text, or one mouse click, as queued.
struct Stroke {
  WORD virtualKey = 0;   // 0 for a unit of text
  wchar_t unit = 0;      // the UTF-16 unit a text key types
  std::optional<keyboard::MouseClick> mouse;
  int modifiers = 0;     // keyboard::kShift, kCtrl, kAlt
};

// Keys whose scan code carries the E0 prefix; without KEYEVENTF_EXTENDEDKEY an arrow arrives
// as a keypad key, right Ctrl as left Ctrl.
bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_SNAPSHOT: case VK_CANCEL:
    case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_NUMLOCK: case VK_DIVIDE:
      return true;
    default:
      return false;
  }
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  input.ki.dwExtraInfo = kInjectedInputTag;
  return input;
}

INPUT UnitInput(wchar_t unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = unit;
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  input.ki.dwExtraInfo = kInjectedInputTag;
  return input;
}

INPUT MouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dwExtraInfo = kInjectedInputTag;
  return input;
}

// Down and up flags of the IDE's buttons: 1 left, 2 middle, 3 right.
std::pair<DWORD, DWORD> ButtonFlags(int button) {
  if (button == 2) return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
  if (button == 3) return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
  return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
}

WORD VirtualKeyFor(keyboard::TextKey::Kind kind) {
  switch (kind) {
    case keyboard::TextKey::kEnter: return VK_RETURN;
    case keyboard::TextKey::kTab: return VK_TAB;
    case keyboard::TextKey::kBackspace: return VK_BACK;
    case keyboard::TextKey::kEscape: return VK_ESCAPE;
    default: return 0;
  }
}

// The modifier keys a user may hold, which would turn typed text into shortcuts.
constexpr std::array<WORD, 8> kModifierKeys = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL,
                                               VK_LMENU,  VK_RMENU,  VK_LWIN,     VK_RWIN};

}  // namespace

struct Win32Keyboard::Impl final : keyboard::DeliveryQueue<Stroke>::Backend {
  explicit Impl(const Win32WindowSystem& w) : windows(w) {}

  const Win32WindowSystem& windows;
  std::vector<INPUT> batch;  // held back until the next look at the foreground
  unsigned strokesSinceCheck = 0;
  bool sendRefused = false;  // since the run began
  keyboard::DeliveryQueue<Stroke> delivery{*this};  // last: its worker uses the members above

  void Send() {
    if (batch.empty()) return;
    // The system takes fewer events than sent when it shields the window in front (one of a
    // program running with higher rights) or the desktop is locked: those keys are lost.
    if (SendInput(static_cast<UINT>(batch.size()), batch.data(), sizeof(INPUT)) != batch.size()) sendRefused = true;
    batch.clear();
  }

  void BeginRun(const std::deque<Stroke>&) override {
    strokesSinceCheck = 0;
    sendRefused = false;
  }
  bool SendRefused() override { return sendRefused; }

  // A batch is full: it goes out, and the next one starts by letting go of the modifiers the
  // user holds. Every batch ends with our own modifiers up, so those read now are the user's.
  bool CheckDue() override {
    if (strokesSinceCheck++ % kBatch != 0) return false;
    Send();
    ReleaseHeldModifiers();
    return true;
  }

  bool TargetInFront(window_system::WindowHandle target) override {
    return window_system::BelongsToTarget(windows, windows.FocusedTopLevel(), target);
  }

  void Deliver(const Stroke& stroke) override {
    PressModifiers(stroke.modifiers, false);
    if (stroke.mouse) {
      const auto [down, up] = ButtonFlags(stroke.mouse->button);
      for (int i = 0; i < stroke.mouse->clicks; ++i) {
        batch.push_back(MouseInput(down));
        batch.push_back(MouseInput(up));
      }
    } else if (stroke.virtualKey != 0) {
      batch.push_back(KeyInput(stroke.virtualKey, false));
      batch.push_back(KeyInput(stroke.virtualKey, true));
    } else {
      batch.push_back(UnitInput(stroke.unit, false));
      batch.push_back(UnitInput(stroke.unit, true));
    }
    PressModifiers(stroke.modifiers, true);
  }

  void EndRun() override { Send(); }

  // Shift, Ctrl and Alt down before the key (in that order) and up after it (the other way).
  void PressModifiers(int modifiers, bool up) {
    constexpr std::array<std::pair<int, WORD>, 3> kOrder = {
        {{keyboard::kShift, VK_LSHIFT}, {keyboard::kCtrl, VK_LCONTROL}, {keyboard::kAlt, VK_LMENU}}};
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
      const auto& [bit, vk] = kOrder[up ? kOrder.size() - 1 - i : i];
      if (modifiers & bit) batch.push_back(KeyInput(vk, up));
    }
  }

  void ReleaseHeldModifiers() {
    for (WORD vk : kModifierKeys)
      if (GetAsyncKeyState(vk) & 0x8000) batch.push_back(KeyInput(vk, true));
  }
};

Win32Keyboard::Win32Keyboard(const Win32WindowSystem& windows) : impl_(std::make_unique<Impl>(windows)) {}

Win32Keyboard::~Win32Keyboard() = default;

void Win32Keyboard::InjectText(std::string_view text) {
  for (const keyboard::TextKey& key : keyboard::KeysForText(text)) {
    if (key.kind != keyboard::TextKey::kCharacter) {
      impl_->delivery.Queue(Stroke{VirtualKeyFor(key.kind), 0, std::nullopt, 0});
    } else if (key.character < 0x10000) {
      impl_->delivery.Queue(Stroke{0, static_cast<wchar_t>(key.character), std::nullopt, 0});
    } else {
      // A character beyond the basic plane is two UTF-16 units, each its own key event.
      const char32_t offset = key.character - 0x10000;
      impl_->delivery.Queue(Stroke{0, static_cast<wchar_t>(0xD800 + (offset >> 10)), std::nullopt, 0});
      impl_->delivery.Queue(Stroke{0, static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)), std::nullopt, 0});
    }
  }
}

void Win32Keyboard::InjectKey(int code) {
  const int virtualKey = code & keyboard::kVirtualKeyMask;
  const int modifiers = code & (keyboard::kShift | keyboard::kCtrl | keyboard::kAlt);
  if (const auto click = keyboard::MouseClickForVirtualKey(virtualKey)) {
    impl_->delivery.Queue(Stroke{0, 0, click, modifiers});
  } else if (virtualKey >= VK_BACK && !keyboard::IsMouseReleaseCode(virtualKey)) {
    // Codes 1 to 7 belong to the mouse: the IDE's clicks above, and 4 (the middle button's
    // virtual key), which presses nothing. From Backspace on every code is a key.
    impl_->delivery.Queue(Stroke{static_cast<WORD>(virtualKey), 0, std::nullopt, modifiers});
  }
}

void Win32Keyboard::SetTarget(window_system::WindowHandle target) { impl_->delivery.SetTarget(target); }

void Win32Keyboard::DropPending() { impl_->delivery.DropPending(); }

keyboard::Delivery Win32Keyboard::Result() const { return impl_->delivery.Result(); }

keyboard::Delivery Win32Keyboard::Await(std::chrono::milliseconds timeout) const {
  return impl_->delivery.Await(timeout);
}

}  // namespace kwimp::win32
