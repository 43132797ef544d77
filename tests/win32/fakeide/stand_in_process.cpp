#include "tests/win32/fakeide/stand_in_process.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "platform/file_name.h"
#include "tests/support/eventually.h"
#include "tests/win32/fakeide/stand_in_messages.h"
#include "platform/win32/utf16.h"

namespace kwimp::testing {
namespace {

using namespace std::chrono_literals;
using win32::Widen;

// A file that cannot be opened reads as "<no dump>", which keeps it apart from an empty one;
// Caret() and Log() return this too.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<no dump>";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct FrameSearch {
  DWORD process;
  std::wstring className;
  HWND found = nullptr;
};

BOOL CALLBACK MatchFrame(HWND w, LPARAM lp) {
  auto& search = *reinterpret_cast<FrameSearch*>(lp);
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  wchar_t name[256] = {};
  GetClassNameW(w, name, 256);
  // TRUE goes on to the next window, FALSE ends the enumeration at the first match.
  if (process != search.process || search.className != name || !IsWindowVisible(w)) return TRUE;
  search.found = w;
  return FALSE;
}

}  // namespace

// Backslashes count only before a quote, where each must be doubled (the rules of
// CommandLineToArgvW).
std::wstring QuotedCommandLine(const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += L' ';
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : Widen(arg)) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      // The run held back is written once the next character is known: a\"b has one backslash
      // before the quote, so three are written, then the quote.
      line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
  }
  return line;
}

std::string WindowsFileName(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

StandInIde::StandInIde(const std::filesystem::path& dir, const std::vector<std::string>& options,
                       const std::string& frameClass)
    : dir_(dir) {
  std::vector<std::string> args{WindowsFileName(KWIMP_FAKEIDE), "--dump", files::Utf8Name(dir / "editor.txt"), "--control",
                                files::Utf8Name(dir / "control"), "--log", files::Utf8Name(dir / "keys.log")};
  args.insert(args.end(), options.begin(), options.end());
  std::wstring line = QuotedCommandLine(args);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    error_ = "cannot start " + args[0] + " (error " + std::to_string(GetLastError()) + ")";
    // Keeps the destructor from waiting on a process that never started.
    ended_ = true;
    return;
  }
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  FrameSearch search{started.dwProcessId, Widen(frameClass)};
  const bool found = Eventually([&] {
    EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&search));
    // An early exit also ends the wait, so found without a frame means that the process ended.
    return search.found != nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
  });
  frame_ = reinterpret_cast<window_system::WindowHandle>(search.found);
  if (!frame_) error_ = found ? "the stand-in ended at once" : "the stand-in's frame did not appear";
}

StandInIde::~StandInIde() {
  if (!ended_ && Close() < 0) TerminateProcess(process_, 1);
  if (process_) CloseHandle(process_);
}

std::string StandInIde::Text() {
  // Without this, a request that fails would return the previous dump as if it were new.
  std::filesystem::remove(dir_ / "editor.txt");
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(reinterpret_cast<HWND>(frame_), RegisterWindowMessageW(fakeide::kDumpMessage), 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
  return ReadAll(dir_ / "editor.txt");
}

std::string StandInIde::Caret() const {
  std::string caret = ReadAll(dir_ / "editor.txt.caret");
  if (caret.ends_with('\n')) caret.pop_back();
  return caret;
}

void StandInIde::Control(const std::string& lines) {
  // The temporary stream closes at the end of this statement, so the lines are in the file before
  // the message goes out.
  std::ofstream(dir_ / "control", std::ios::binary) << lines;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(reinterpret_cast<HWND>(frame_), RegisterWindowMessageW(fakeide::kReloadMessage), 0, 0, SMTO_ABORTIFHUNG, 10000,
                      &answer);
}

std::string StandInIde::Log() const { return ReadAll(dir_ / "keys.log"); }

int StandInIde::Close() {
  if (ended_) return -1;
  if (frame_) PostMessageW(reinterpret_cast<HWND>(frame_), WM_CLOSE, 0, 0);
  // On a timeout ended_ stays false, and the destructor can still terminate the process.
  if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) return -1;
  ended_ = true;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return static_cast<int>(code);
}

}  // namespace kwimp::testing
