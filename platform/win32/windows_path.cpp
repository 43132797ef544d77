#include <windows.h>

#include "platform/file_name.h"
#include "platform/win32/utf16.h"
#include "platform/windows_path.h"

// On Windows a Windows file name is a name of this system already; there is no Wine prefix to
// map it into (a program under Wine sees the prefix's drives as its own).
namespace kwimp::windows_path {
namespace {

// Whether the ANSI code page holds every character of `name`, without a best-fit stand-in.
bool AnsiHolds(const std::wstring& name) {
  if (name.empty()) return true;
  BOOL defaultUsed = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), static_cast<int>(name.size()), nullptr,
                                    0, nullptr, &defaultUsed);
  return n > 0 && !defaultUsed;
}

}  // namespace

std::filesystem::path WinePrefix() { return {}; }

std::string LocalName(std::string_view name, const std::filesystem::path&) { return std::string(name); }

std::string LocalName(std::string_view name) { return std::string(name); }

bool IsWindowsName(std::string_view name) {
  return (name.size() >= 2 && name[1] == ':') || name.find('\\') != std::string_view::npos;
}

std::string WindowsName(const std::filesystem::path& path, const std::filesystem::path&) {
  std::error_code ec;
  return files::Utf8Name(std::filesystem::absolute(path, ec).make_preferred());
}

std::string WindowsName(const std::filesystem::path& path) { return WindowsName(path, {}); }

std::optional<std::string> AnsiName(std::string_view name) {
  const std::wstring wide = win32::Widen(name);
  if (AnsiHolds(wide)) return std::string(name);
  std::wstring shortName(MAX_PATH, L'\0');
  DWORD n = GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (n >= shortName.size()) {
    shortName.resize(n);
    n = GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  }
  if (n == 0 || n >= shortName.size()) return std::nullopt;
  shortName.resize(n);
  if (!AnsiHolds(shortName)) return std::nullopt;
  return win32::Narrow(shortName);
}

std::optional<std::filesystem::path> WindowsProgram(const std::filesystem::path& runningProgram,
                                                    const std::filesystem::path&) {
  return runningProgram;
}

}  // namespace kwimp::windows_path
