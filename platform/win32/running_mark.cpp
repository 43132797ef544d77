#include "platform/win32/running_mark.h"

#include <windows.h>

#include <vector>

namespace kwimp::win32 {
namespace {

// A Win32 call that writes a path into a buffer and returns its length, or the size it needs.
template <typename Call>
std::wstring PathFrom(Call call) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int tries = 0; tries < 3; ++tries) {
    const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length + 1);
  }
  return {};
}

class Mutexes final : public RunningMark {
 public:
  explicit Mutexes(std::vector<HANDLE> handles) : handles_(std::move(handles)) {}
  ~Mutexes() override {
    for (HANDLE h : handles_) CloseHandle(h);
  }

 private:
  std::vector<HANDLE> handles_;
};

}  // namespace

std::wstring RunningName(const std::wstring& programFile) {
  std::wstring path = PathFrom([&](wchar_t* b, DWORD n) { return GetFullPathNameW(programFile.c_str(), n, b, nullptr); });
  if (path.empty()) path = programFile;
  // A file that is not there keeps its full name.
  if (std::wstring full = PathFrom([&](wchar_t* b, DWORD n) { return GetLongPathNameW(path.c_str(), b, n); });
      !full.empty())
    path = full;
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/';
  return L"Kwimp " + path;
}

std::wstring ThisProgramsRunningName() {
  // GetModuleFileNameW returns the size of the buffer, not the length needed, when it cuts.
  std::wstring file(32768, L'\0');
  file.resize(GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  return RunningName(file);
}

std::unique_ptr<RunningMark> MarkRunning() {
  const std::wstring name = ThisProgramsRunningName();
  std::vector<HANDLE> handles;
  for (const wchar_t* space : {L"Global\\", L"Local\\"})
    if (HANDLE h = CreateMutexW(nullptr, FALSE, (space + name).c_str())) handles.push_back(h);
  if (handles.empty()) return nullptr;
  return std::make_unique<Mutexes>(std::move(handles));
}

}  // namespace kwimp::win32
