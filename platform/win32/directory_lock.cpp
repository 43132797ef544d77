#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/file_name.h"
#include "platform/win32/utf16.h"

// LockFileEx on the first byte of the lock file, shared or exclusive, never waiting. Windows
// has no table of who holds a lock, so every holder keeps a small side file beside it,
// "kwimp.lock.<pid>.<n>", holding "<pid> <holder>"; it is opened for deletion on close, so the
// system removes it with the last handle, also when the holder is killed.
namespace kwimp::directory_lock {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMostRead = 4096;  // bytes of one side file

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(Handle&& o) noexcept : h_(o.h_) { o.h_ = INVALID_HANDLE_VALUE; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// Closing the lock file's handle gives the lock back; the side file goes with its own handle.
class FileLock final : public Lock {
 public:
  FileLock(Handle file, Handle holder) : file_(std::move(file)), holder_(std::move(holder)) {}

 private:
  Handle file_;
  Handle holder_;
};

std::string SystemReason(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

std::string Absolute(const fs::path& directory) {
  std::error_code ec;
  const auto absolute = fs::absolute(directory, ec);
  return files::Utf8Name((ec ? directory : absolute).lexically_normal());
}

bool Runs(DWORD pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to ask
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

std::string ReadSmall(const fs::path& path) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return {};
  std::string text(kMostRead, '\0');
  DWORD n = 0;
  if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &n, nullptr)) return {};
  text.resize(n);
  return text;
}

// "holder (pid N), ..." of the side files whose process still runs; "" when there is none.
std::string Holders(const fs::path& directory) {
  std::string out;
  std::error_code ec;
  const std::wstring prefix = std::wstring(win32::Widen(kFileName)) + L".";
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    if (!entry.path().filename().wstring().starts_with(prefix)) continue;
    const std::string line = ReadSmall(entry.path());
    char* end = nullptr;
    const unsigned long pid = std::strtoul(line.c_str(), &end, 10);
    if (end == line.c_str() || *end != ' ' || !end[1] || !Runs(static_cast<DWORD>(pid))) continue;
    out += (out.empty() ? "" : ", ") + std::string(end + 1) + " (pid " + std::to_string(pid) + ")";
  }
  return out;
}

// The side file that names this holder while it holds the lock.
Handle RecordHolder(const fs::path& directory, std::string_view holder) {
  static std::atomic<unsigned> taken{0};
  const DWORD pid = GetCurrentProcessId();
  const fs::path path = directory / (std::wstring(win32::Widen(kFileName)) + L"." + std::to_wstring(pid) + L"." +
                                     std::to_wstring(taken++));
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file.valid()) return file;
  std::string line = std::to_string(pid) + " ";
  for (char c : holder) line += (c == '\n' || c == '\r') ? ' ' : c;
  DWORD n = 0;
  WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &n, nullptr);
  return file;
}

bool LockFirstByte(HANDLE file, Mode mode) {
  OVERLAPPED at{};
  const DWORD flags = (mode == Mode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
  return LockFileEx(file, flags, 0, 1, 0, &at);
}

}  // namespace

Result TryTake(const fs::path& directory, Mode mode, std::string_view holder) {
  const fs::path folder = directory.empty() ? fs::path(".") : directory;
  const fs::path path = folder / kFileName;
  const auto open = [&](DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE opened = open(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  const DWORD error = opened == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  // Another user's lock file that we may read locks as well: LockFileEx asks for read access.
  if (error == ERROR_ACCESS_DENIED) opened = open(GENERIC_READ, OPEN_EXISTING);
  Handle file(opened);
  if (!file.valid()) {
    // A missing folder holds no files to guard, and on a write-protected medium no one replaces
    // them; anywhere else a lock we cannot hold would let a builder replace files under us.
    if (mode == Mode::kShared && (error == ERROR_PATH_NOT_FOUND || error == ERROR_WRITE_PROTECT))
      return {std::make_unique<FileLock>(Handle(), Handle()), false, {}};
    std::error_code ec;
    const char* doing = fs::exists(path, ec) ? ": cannot open the lock file: " : ": cannot make the lock file: ";
    return {nullptr, false, files::Utf8Name(path) + doing + SystemReason(error)};
  }
  std::string holders;
  // A holder that is gone by the time it is looked up has just given the lock back; one that
  // has not yet written its side file is named on the next try.
  for (int attempt = 0; attempt < 3 && !LockFirstByte(file.get(), mode); ++attempt) {
    const DWORD error = GetLastError();
    const bool busy = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
    if (busy && (holders = Holders(folder)).empty() && attempt < 2) {
      Sleep(1);
      continue;
    }
    Result refused{nullptr, busy, {}};
    refused.why = busy ? Absolute(directory) + " is in use by " + (holders.empty() ? "another process" : holders)
                       : files::Utf8Name(path) + ": cannot lock: " + SystemReason(error);
    return refused;
  }
  Handle side = RecordHolder(folder, holder);
  return {std::make_unique<FileLock>(std::move(file), std::move(side)), false, {}};
}

}  // namespace kwimp::directory_lock
