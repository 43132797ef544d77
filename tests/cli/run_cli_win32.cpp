// kwimp-cli.exe started with CreateProcessW, named and given its words as the stand-in IDE is.
#include <windows.h>

#include <algorithm>

#include "platform/file_name.h"
#include "platform/win32/utf16.h"
#include "tests/cli/run_cli.h"
#include "tests/win32/fakeide/stand_in_process.h"

namespace kwimp::testing {
namespace {

// This process's environment less the variables named in `unset`, as CreateProcessW takes it.
std::wstring EnvironmentWithout(const std::vector<std::string>& unset) {
  std::wstring block;
  wchar_t* all = GetEnvironmentStringsW();
  for (const wchar_t* entry = all; *entry; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    const std::wstring name = text.substr(0, text.find(L'=', 1));
    const bool dropped = std::any_of(unset.begin(), unset.end(), [&](const std::string& u) {
      return CompareStringOrdinal(name.c_str(), -1, win32::Widen(u).c_str(), -1, TRUE) == CSTR_EQUAL;
    });
    if (!dropped) block += text + L'\0';
  }
  FreeEnvironmentStringsW(all);
  return block + L'\0';
}

HANDLE Output(const std::string& file) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(files::PathOf(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program writes its streams in text mode, where a line ends in CR LF.
std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace

CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& unset,
              const std::function<void()>& beforeExec) {
  if (beforeExec) return {-1, "", "RunCli: a step before the program starts exists on POSIX systems only"};
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  const std::string programName = WindowsFileName(KWIMP_CLI);
  const std::wstring program = win32::Widen(programName);
  std::vector<std::string> words{programName};
  words.insert(words.end(), args.begin(), args.end());
  std::wstring line = QuotedCommandLine(words);
  std::wstring environment = EnvironmentWithout(unset);
  const HANDLE outFile = Output(out), errFile = Output(err);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = outFile;
  start.hStdError = errFile;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                      environment.data(), nullptr, &start, &process);
  CloseHandle(outFile);
  CloseHandle(errFile);
  if (!started) return {-1, "", "RunCli: cannot start " + win32::Narrow(program)};
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return {static_cast<int>(code), WithoutCarriageReturns(TempDir::Read(out)), WithoutCarriageReturns(TempDir::Read(err))};
}

}  // namespace kwimp::testing
