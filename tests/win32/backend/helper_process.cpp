/*
 * Runs a helper program as a child process and waits for its effects by polling, dispatching this
 * thread's messages between two looks. The constructor keeps the process handle and id. The id
 * picks the child's windows out of others with the same class, and the handle tells whether the
 * child has ended. Destruction asks the frame to close, terminates a process that is still running
 * and then gives up the handle.
 */
#include "tests/win32/backend/helper_process.h"

#include <thread>

#include "platform/sound_file.h"

namespace kwimp::win32::testing {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The condition gets one last test at the deadline, so something that came true during the
    // final sleep still counts.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

HelperProcess::HelperProcess(const std::wstring& arguments) {
  const std::wstring program = (sound::ProgramDirectory() / "backend_helper.exe").wstring();
  // CreateProcessW may write to its command line, so this string stays mutable; the quotes keep a
  // path with spaces in one argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return;
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
}

HelperProcess::~HelperProcess() {
  if (!process_) return;
  Close();
  // Close() has done the waiting, so a zero timeout just asks for the state.
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 99);
  CloseHandle(process_);
}

HWND HelperProcess::Window(const wchar_t* className) {
  HWND found = nullptr;
  WaitUntil([&] {
    found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w && !found;
         w = FindWindowExW(nullptr, w, className, nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == processId_ && IsWindowVisible(w)) found = w;
    }
    return found != nullptr;
  });
  return found;
}

HWND HelperProcess::Frame() { return Window(L"KwimpHelperFrame"); }

// Waiting handles messages: a helper's DDE connect asks every top-level window, this thread's
// too, and waits for the answers.
bool HelperProcess::Ended() {
  return WaitUntil([&] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; });
}

int HelperProcess::ExitCode() {
  if (!process_ || !Ended()) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return static_cast<int>(code);
}

void HelperProcess::Close() {
  if (!process_ || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return;
  for (HWND w = FindWindowExW(nullptr, nullptr, L"KwimpHelperFrame", nullptr); w;
       w = FindWindowExW(nullptr, w, L"KwimpHelperFrame", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    // Posting returns at once, which lets this thread go on to the wait that handles messages.
    if (pid == processId_) PostMessageW(w, WM_CLOSE, 0, 0);
  }
  Ended();
}

}  // namespace kwimp::win32::testing
