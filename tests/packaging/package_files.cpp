#include "tests/packaging/package_files.h"

#include "platform/file_name.h"
#include "tests/win32/fakeide/stand_in_process.h"

namespace kwimp::testing {

std::filesystem::path HostFile(const std::string& hostPath) { return files::PathOf(WindowsFileName(hostPath)); }
std::filesystem::path DistFolder() { return HostFile(KWIMP_DIST); }
std::filesystem::path SetupProgram() { return HostFile(KWIMP_SETUP); }

Started::Started(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  // NSIS knows its options only unquoted, and takes /D= (the installer's folder) and _?= (the
  // uninstaller's) to the end of the line: only the program and words with blanks are quoted.
  std::wstring line = QuotedCommandLine({files::Utf8Name(program)});
  for (const std::string& a : arguments) {
    const bool whole = &a == &arguments.back() && (a.starts_with("/D=") || a.starts_with("_?="));
    line += L" " + (whole || a.find(' ') == std::string::npos ? files::PathOf(a).wstring() : QuotedCommandLine({a}));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) return;
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  id_ = started.dwProcessId;
}

Started::~Started() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 99);
  CloseHandle(process_);
}

int Started::ExitCode(int seconds) {
  DWORD code = 0;
  if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process_, &code))
    return -1;
  return static_cast<int>(code);
}

int RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments, int seconds) {
  return Started(program, arguments).ExitCode(seconds);
}

}  // namespace kwimp::testing
