#include "platform/win32/win32_hotkey.h"

#include <windows.h>

#include <future>
#include <thread>

#include "platform/win32/utf16.h"
#include "platform/win32/window_class.h"

namespace kwimp::win32 {
namespace {

constexpr wchar_t kClassName[] = L"KwimpHotkey";
constexpr int kHotkeyId = 1;
// Sent from the caller's thread, handled on the window's: lParam points to a Request.
constexpr UINT kRegisterMessage = WM_APP + 1;
constexpr UINT kUnregisterMessage = WM_APP + 2;
// While the key of a press is held, a timer looks for its release.
constexpr UINT_PTR kReleaseTimer = 1;
constexpr UINT kReleaseCheckMillis = 30;

struct Request {
  hotkey::KeyCombination combination;
  std::function<void()> onPressed;
  hotkey::Registration result;
};

UINT Win32Modifiers(unsigned modifiers) {
  UINT out = MOD_NOREPEAT;
  if (modifiers & hotkey::kCtrl) out |= MOD_CONTROL;
  if (modifiers & hotkey::kAlt) out |= MOD_ALT;
  if (modifiers & hotkey::kShift) out |= MOD_SHIFT;
  if (modifiers & hotkey::kWin) out |= MOD_WIN;
  return out;
}

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : L"";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(code) : Narrow(message) + " (" + std::to_string(code) + ")";
}

bool KeyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// The window thread's own state; only that thread touches it.
struct Served {
  std::function<void()> onPressed;
  bool registered = false;
  int virtualKey = 0;
  bool held = false;  // a press was reported and its key not seen up since

  // MOD_NOREPEAT keeps a held key from repeating WM_HOTKEY where the system knows it (not under
  // Wine); a WM_HOTKEY while the key of the last press is still down is such a repeat.
  void Pressed(HWND window) {
    if (held && KeyDown(virtualKey)) return;
    held = true;
    SetTimer(window, kReleaseTimer, kReleaseCheckMillis, nullptr);
    if (onPressed) onPressed();
  }

  void CheckRelease(HWND window) {
    if (KeyDown(virtualKey)) return;
    held = false;
    KillTimer(window, kReleaseTimer);
  }

  void Register(HWND window, Request& request) {
    Unregister(window);
    if (!RegisterHotKey(window, kHotkeyId, Win32Modifiers(request.combination.modifiers),
                        static_cast<UINT>(request.combination.virtualKey))) {
      const DWORD error = GetLastError();
      request.result = error == ERROR_HOTKEY_ALREADY_REGISTERED
                           ? hotkey::Registration{hotkey::Outcome::kTaken, "another program"}
                           : hotkey::Registration{hotkey::Outcome::kInvalid, SystemMessage(error)};
      return;
    }
    registered = true;
    virtualKey = request.combination.virtualKey;
    onPressed = std::move(request.onPressed);
    request.result = {hotkey::Outcome::kRegistered, {}};
  }

  void Unregister(HWND window) {
    if (registered) UnregisterHotKey(window, kHotkeyId);
    KillTimer(window, kReleaseTimer);
    registered = false;
    held = false;
    onPressed = nullptr;
  }
};

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* served = reinterpret_cast<Served*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!served) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case kRegisterMessage:
      served->Register(window, *reinterpret_cast<Request*>(lParam));
      return 0;
    case kUnregisterMessage:
      served->Unregister(window);
      return 0;
    case WM_HOTKEY:
      if (wParam == kHotkeyId && served->registered) served->Pressed(window);
      return 0;
    case WM_TIMER:
      if (wParam == kReleaseTimer) served->CheckRelease(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

struct Win32Hotkeys::Impl {
  HWND window = nullptr;
  std::thread thread;
  Served served;

  // The window and its thread come with the first Register.
  bool Open() {
    if (window) return true;
    if (thread.joinable()) return false;  // it could not be made before
    std::promise<HWND> made;
    auto result = made.get_future();
    thread = std::thread([this, &made] { Serve(made); });
    window = result.get();
    return window != nullptr;
  }

  void Serve(std::promise<HWND>& made) {
    const HWND w = RegisterOwnWindowClass(kClassName, HotkeyWindowProc)
                       ? CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr)
                       : nullptr;
    if (w) SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&served));
    made.set_value(w);
    if (!w) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == w && message.message == WM_CLOSE) {
        served.Unregister(w);
        DestroyWindow(w);
        break;
      }
      DispatchMessageW(&message);
    }
  }

  ~Impl() {
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (thread.joinable()) thread.join();
  }
};

Win32Hotkeys::Win32Hotkeys() : impl_(std::make_unique<Impl>()) {}

Win32Hotkeys::~Win32Hotkeys() = default;

hotkey::Registration Win32Hotkeys::Register(const hotkey::KeyCombination& combination,
                                            std::function<void()> onPressed) {
  Unregister();
  if (std::string why = hotkey::UnusableAsHotkey(combination); !why.empty())
    return {hotkey::Outcome::kInvalid, std::move(why)};
  if (!impl_->Open()) return {hotkey::Outcome::kUnavailable, "no window for the hotkey could be made"};
  Request request{combination, std::move(onPressed), {}};
  // SendMessage returns once the window's thread has handled it, so a callback that was running
  // has returned as well.
  SendMessageW(impl_->window, kRegisterMessage, 0, reinterpret_cast<LPARAM>(&request));
  return request.result;
}

void Win32Hotkeys::Unregister() {
  if (impl_->window) SendMessageW(impl_->window, kUnregisterMessage, 0, 0);
}

}  // namespace kwimp::win32
