#include "platform/win32/win32_window_system.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/text.h"
#include "platform/win32/injected_input.h"
#include "platform/win32/utf16.h"

namespace kwimp::win32 {
namespace {

using window_system::kNoWindow;
using WindowHandle = Win32WindowSystem::WindowHandle;

HWND H(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }

bool Exists(WindowHandle w) { return w != kNoWindow && IsWindow(H(w)); }

DWORD ProcessOf(HWND h) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  return pid;
}

BOOL CALLBACK Collect(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(W(h));
  return TRUE;
}

// Trusts SetForegroundWindow's answer: the switch to another process's window may show in
// GetForegroundWindow only a moment later, and a needless Alt tap would reach the window that
// just came to the front, where it opens the menu.
bool TryForeground(HWND top) {
  const bool done = SetForegroundWindow(top) != 0;
  BringWindowToTop(top);
  return done;
}

// The foreground lock lets a process take the foreground only while it shares the input state
// of the thread that holds it, or when it sent the last input event.
bool ForceForeground(HWND top) {
  const DWORD own = GetCurrentThreadId();
  const HWND front = GetForegroundWindow();
  const DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  if (frontThread != 0 && frontThread != own && AttachThreadInput(own, frontThread, TRUE)) {
    const bool done = TryForeground(top);
    AttachThreadInput(own, frontThread, FALSE);
    if (done) return true;
  }
  INPUT tap[2] = {};
  for (INPUT& input : tap) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_MENU;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_MENU, MAPVK_VK_TO_VSC));
    input.ki.dwExtraInfo = kInjectedInputTag;
  }
  tap[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, tap, sizeof(INPUT));
  return TryForeground(top);
}

// The window being restored without the focus: a restore gives a formerly minimized window its
// thread's focus all the same, which in Wine's own desktop takes the keyboard of X from the
// window in front. This thread's hook refuses it for as long as the restore runs.
thread_local HWND restoringWithoutFocus = nullptr;

LRESULT CALLBACK RefuseFocusToRestored(int code, WPARAM wparam, LPARAM lparam) {
  const bool refused = (code == HCBT_SETFOCUS || code == HCBT_ACTIVATE) && restoringWithoutFocus &&
                       GetAncestor(reinterpret_cast<HWND>(wparam), GA_ROOT) == restoringWithoutFocus;
  return refused ? 1 : CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

WindowHandle Win32WindowSystem::Foreground() const { return W(GetForegroundWindow()); }

std::string Win32WindowSystem::Title(WindowHandle w) const {
  if (!Exists(w)) return {};
  // The tracking reads titles at every tick: room for the title as it is, up to kMaxTitle
  // characters even when every one of them is a surrogate pair.
  const int known = GetWindowTextLengthW(H(w));
  if (known <= 0) return {};
  std::wstring buffer(std::min<std::size_t>(static_cast<std::size_t>(known), 2 * window_system::kMaxTitle) + 1, L'\0');
  const int length = GetWindowTextW(H(w), buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text::Cut(Narrow(buffer), window_system::kMaxTitle);
}

std::string Win32WindowSystem::ClassName(WindowHandle w) const {
  if (!Exists(w)) return {};
  wchar_t buffer[257] = {};  // the system's longest class name is 256
  const int length = GetClassNameW(H(w), buffer, 257);
  return text::Cut(Narrow(std::wstring_view(buffer, length > 0 ? static_cast<std::size_t>(length) : 0)),
                   window_system::kMaxText);
}

std::string Win32WindowSystem::ProgramName(WindowHandle w) const {
  const DWORD pid = Exists(w) ? ProcessOf(H(w)) : 0;
  if (pid == 0) return {};
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  wchar_t buffer[MAX_PATH * 4] = {};
  DWORD length = static_cast<DWORD>(std::size(buffer));
  const bool known = QueryFullProcessImageNameW(process, 0, buffer, &length) != 0;
  CloseHandle(process);
  if (!known) return {};
  const std::wstring_view path(buffer, length);
  const auto slash = path.find_last_of(L"\\/");
  return text::Cut(Narrow(slash == std::wstring_view::npos ? path : path.substr(slash + 1)), window_system::kMaxText);
}

std::vector<WindowHandle> Win32WindowSystem::Descendants(WindowHandle w) const {
  std::vector<WindowHandle> out;
  if (Exists(w)) EnumChildWindows(H(w), Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

std::vector<WindowHandle> Win32WindowSystem::TopLevelWindows() const {
  std::vector<WindowHandle> out;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

WindowHandle Win32WindowSystem::Parent(WindowHandle w) const {
  // GetParent answers the owner for a top-level window; only a child window has a parent here.
  if (!Exists(w) || !(GetWindowLongPtrW(H(w), GWL_STYLE) & WS_CHILD)) return kNoWindow;
  const HWND parent = GetAncestor(H(w), GA_PARENT);
  return parent == GetDesktopWindow() ? kNoWindow : W(parent);
}

WindowHandle Win32WindowSystem::FirstChild(WindowHandle w) const {
  return Exists(w) ? W(GetWindow(H(w), GW_CHILD)) : kNoWindow;
}

WindowHandle Win32WindowSystem::Owner(WindowHandle w) const {
  return Exists(w) ? W(GetWindow(H(w), GW_OWNER)) : kNoWindow;
}

WindowHandle Win32WindowSystem::Desktop() const { return W(GetDesktopWindow()); }

window_system::Rect Win32WindowSystem::ScreenRect(WindowHandle w) const {
  RECT r{};
  if (!Exists(w) || !GetWindowRect(H(w), &r)) return {};
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool Win32WindowSystem::BelongsToThisProcess(WindowHandle w) const {
  return Exists(w) && ProcessOf(H(w)) == GetCurrentProcessId();
}

bool Win32WindowSystem::SameApplication(WindowHandle a, WindowHandle b) const {
  if (!Exists(a) || !Exists(b)) return false;
  if (GetAncestor(H(a), GA_ROOT) == GetAncestor(H(b), GA_ROOT)) return true;
  const DWORD processA = ProcessOf(H(a));
  if (processA != 0 && processA == ProcessOf(H(b))) return true;
  return GetAncestor(H(a), GA_ROOTOWNER) == GetAncestor(H(b), GA_ROOTOWNER);
}

bool Win32WindowSystem::Activate(WindowHandle w) {
  if (!Exists(w)) return false;
  const HWND top = GetAncestor(H(w), GA_ROOT);
  if (IsIconic(top)) ShowWindow(top, SW_RESTORE);
  if (!TryForeground(top)) ForceForeground(top);
  return true;
}

bool Win32WindowSystem::SetTopmost(WindowHandle w, bool topmost) {
  if (!Exists(w)) return false;
  const HWND top = GetAncestor(H(w), GA_ROOT);
  if (!IsWindowVisible(top)) return false;
  return SetWindowPos(top, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
}

bool Win32WindowSystem::SetActivatable(WindowHandle w, bool activatable) {
  if (!Exists(w)) return false;
  const HWND top = GetAncestor(H(w), GA_ROOT);
  const LONG_PTR style = GetWindowLongPtrW(top, GWL_EXSTYLE);
  const LONG_PTR wanted = activatable ? style & ~LONG_PTR{WS_EX_NOACTIVATE} : style | WS_EX_NOACTIVATE;
  if (wanted != style) SetWindowLongPtrW(top, GWL_EXSTYLE, wanted);
  return true;
}

bool Win32WindowSystem::RestoreWithoutActivating(WindowHandle w) {
  if (!Exists(w)) return false;
  const HWND top = GetAncestor(H(w), GA_ROOT);
  if (!IsIconic(top)) return true;
  const HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseFocusToRestored, nullptr, GetCurrentThreadId());
  restoringWithoutFocus = top;
  ShowWindow(top, SW_SHOWNOACTIVATE);
  restoringWithoutFocus = nullptr;
  if (hook) UnhookWindowsHookEx(hook);
  // Wine's own desktop leaves a window restored so where it was in the stack of X windows, below
  // the window the user clicked meanwhile: out of the topmost band and back in raises it there.
  if (GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_TOPMOST) {
    constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, kInPlace);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, kInPlace);
  }
  return true;
}

WindowHandle Win32WindowSystem::FocusedTopLevel() const {
  const HWND front = GetForegroundWindow();
  if (!front) return kNoWindow;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info) && info.hwndFocus)
    return W(GetAncestor(info.hwndFocus, GA_ROOT));
  return W(front);
}

}  // namespace kwimp::win32
