#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/file_name.h"
#include "platform/file_replace.h"

namespace kwimp::files {
namespace {

// A new file of a fresh name beside the target; CREATE_NEW never opens someone else's.
HANDLE CreateTemporary(const std::filesystem::path& target, std::wstring& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = target.wstring() + L"." + std::to_wstring(random()) + L".tmp";
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReplaceContent(const std::string& path, const std::string& content) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(PathOf(path), ec);
  if (ec) target = PathOf(path);
  std::wstring temp;
  const HANDLE file = CreateTemporary(target, temp);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::size_t written = 0;
  while (written < content.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - written, 1u << 20));
    if (!WriteFile(file, content.data() + written, chunk, &n, nullptr) || n == 0) break;
    written += n;
  }
  const bool ok = written == content.size() && FlushFileBuffers(file);
  CloseHandle(file);
  // A rename over an existing file fails on Windows; MoveFileEx replaces it in one step.
  if (!ok || !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace kwimp::files
