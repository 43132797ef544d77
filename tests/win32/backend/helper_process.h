#pragma once
// The backend helper program (backend_helper.exe beside the test) as a child process, and the
// waiting the tests do for what another process or the system does at its own time.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace kwimp::win32::testing {

// Waits, handling this thread's messages meanwhile, until `done` is true or `limit` has passed;
// returns done().
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

class HelperProcess {
 public:
  // Starts backend_helper.exe with `arguments`; Started() tells whether it runs.
  explicit HelperProcess(const std::wstring& arguments);
  // Closes its frame and waits for it to end; kills it if it does not.
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  // The helper's frame, once it has opened (nullptr when it does not within the wait).
  HWND Frame();
  // A top-level window of the helper with this class, once it has opened.
  HWND Window(const wchar_t* className);
  // Waits for the process to end and returns its exit status (-1 when it does not end).
  int ExitCode();
  // Closes the frame and waits for the process to end.
  void Close();

 private:
  bool Ended();

  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

}  // namespace kwimp::win32::testing
