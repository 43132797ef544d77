#pragma once
// The window classes of the backend's own hidden windows: registered by the first window of its
// kind, and found registered by every later one.
#include <windows.h>

namespace kwimp::win32 {

inline bool RegisterOwnWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace kwimp::win32
