// Another process for the backend's tests, so that windows, keys and conversations cross a
// process boundary as they do between Kwimp and the IDE.
//   backend_helper windows       a frame (class KwimpHelperFrame, a non-ASCII title) with a child
//                                window and a dialog it owns (class KwimpHelperDialog)
//   backend_helper edit          a frame holding a multi-line EDIT control (the keys' target) and
//                                a STATIC control whose text logs every WM_KEYDOWN that reaches
//                                the EDIT: "vk/extended/shift,ctrl,alt/tagged;"
//   backend_helper offer NAME    a frame that offers the service NAME accepting "INFRONT"; the
//                                frame's title becomes "got INFRONT" when it arrives
//   backend_helper send NAME CMD sends CMD to NAME; exit status 0 when it got through
//   backend_helper hotkey        a frame whose thread registers Ctrl+Alt+J as a hotkey; the
//                                frame's title says "hotkey registered" or "hotkey taken"
// Every frame takes the foreground when it opens and ends with WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/conversation.h"
#include "platform/win32/injected_input.h"
#include "platform/win32/utf16.h"

namespace {

HWND edit = nullptr;
HWND keyLog = nullptr;
WNDPROC editProc = nullptr;

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

LRESULT CALLBACK LoggingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    wchar_t entry[64];
    std::swprintf(entry, 64, L"%02X/%d/%d,%d,%d/%d;", static_cast<unsigned>(wParam), (lParam >> 24) & 1,
                  Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU),
                  GetMessageExtraInfo() == static_cast<LPARAM>(kwimp::win32::kInjectedInputTag));
    const int length = GetWindowTextLengthW(keyLog);
    std::wstring log(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(keyLog, log.data(), length + 1);
    log.resize(static_cast<std::size_t>(length));
    SetWindowTextW(keyLog, (log + entry).c_str());
  }
  return CallWindowProcW(editProc, window, message, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (edit) SetFocus(edit);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void Register(const wchar_t* name) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = FrameProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

HWND Frame(const wchar_t* title) {
  Register(L"KwimpHelperFrame");
  // Shown by Run once everything in it is in place: a visible frame tells the test it is ready.
  return CreateWindowExW(0, L"KwimpHelperFrame", title, WS_OVERLAPPEDWINDOW, 50, 50, 500, 300,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

int Run(HWND frame) {
  ShowWindow(frame, SW_SHOW);
  SetForegroundWindow(frame);
  if (edit) SetFocus(edit);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

int Windows() {
  const HWND frame = Frame(L"Helper \u03A9 \u00E9t\u00E9");
  Register(L"ClaWinHelperChild");
  CreateWindowExW(0, L"ClaWinHelperChild", L"C:\\DEMO\\MAIN.CLW", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame,
                  nullptr, GetModuleHandleW(nullptr), nullptr);
  Register(L"KwimpHelperDialog");
  CreateWindowExW(0, L"KwimpHelperDialog", L"Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, frame,
                  nullptr, GetModuleHandleW(nullptr), nullptr);
  return Run(frame);
}

int Edit() {
  const HWND frame = Frame(L"Helper editor");
  edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                         0, 0, 480, 200, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
  keyLog = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, frame, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingEditProc)));
  return Run(frame);
}

int Offer(const std::string& name) {
  const HWND frame = Frame(L"offering");
  auto service = kwimp::conversation::Offer(name, {"INFRONT"}, [frame](const std::string& command) {
    SetWindowTextW(frame, kwimp::win32::Widen("got " + command).c_str());
  });
  if (!service) return 3;
  return Run(frame);
}

int Hotkey() {
  const bool registered = RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'J');
  return Run(Frame(registered ? L"hotkey registered" : L"hotkey taken"));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  const auto arg = [&](int i) { return i < argc ? kwimp::win32::Narrow(argv[i]) : std::string(); };
  if (mode == L"windows") return Windows();
  if (mode == L"edit") return Edit();
  if (mode == L"offer") return Offer(arg(2));
  if (mode == L"hotkey") return Hotkey();
  if (mode == L"send") return kwimp::conversation::Send(arg(2), arg(3)) == kwimp::conversation::Delivery::kAcknowledged ? 0 : 1;
  std::fputs("usage: backend_helper windows|edit|offer NAME|send NAME COMMAND|hotkey\n", stderr);
  return 2;
}
