// Profile files through the Win32 profile API, which is what the IDE and every other program
// on Windows use on the same files.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "platform/text.h"
#include "platform/win32/utf16.h"

namespace kwimp::profile::detail {
namespace {

// Room for the longest value the caller keeps (1023 characters, each up to two UTF-16 units).
constexpr DWORD kBufferUnits = 4096;

bool Ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A list of names, each ended by a null, as the API fills it; the call is repeated with more
// room while the list does not fit.
std::vector<std::wstring> NameList(const std::function<DWORD(wchar_t*, DWORD)>& fill) {
  std::wstring buffer(kBufferUnits, L'\0');
  DWORD n = 0;
  while ((n = fill(buffer.data(), static_cast<DWORD>(buffer.size()))) + 2 >= buffer.size() && buffer.size() < (1u << 24))
    buffer.resize(buffer.size() * 4);
  std::vector<std::wstring> names;
  for (std::size_t at = 0; at < n && buffer[at];) {
    const std::size_t end = buffer.find(L'\0', at);
    names.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// The file's own spelling of `name`. Names match without regard to case; Wine's profile
// functions fold only ASCII letters, so a name with others is looked up among the file's own
// names here, with the comparison that Windows itself makes.
std::wstring Spelling(const std::string& name, const std::vector<std::wstring>& names) {
  for (const auto& candidate : names)
    if (text::EqualNoCase(win32::Narrow(candidate), name)) return candidate;
  return win32::Widen(name);
}

struct Names {
  std::wstring section, key;
};

Names InFile(const std::string& section, const std::string& key, const std::wstring& file) {
  Names names{win32::Widen(section), win32::Widen(key)};
  if (file.empty()) return names;
  if (!Ascii(section))
    names.section = Spelling(section, NameList([&](wchar_t* out, DWORD size) {
      return GetPrivateProfileSectionNamesW(out, size, file.c_str());
    }));
  if (!Ascii(key))
    names.key = Spelling(key, NameList([&](wchar_t* out, DWORD size) {
      return GetPrivateProfileStringW(names.section.c_str(), nullptr, L"", out, size, file.c_str());
    }));
  return names;
}

}  // namespace

// The Windows directory, where the profile API itself looks for a name without a directory.
std::string DefaultDirectory() {
  wchar_t dir[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectoryW(dir, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? win32::Narrow(std::wstring_view(dir, n)) : std::string("C:\\Windows");
}

bool HasSystemProfile() { return true; }

std::string ReadEntry(const std::string& section, const std::string& key, const std::string& fallback,
                      const std::string& path) {
  const std::wstring file = win32::Widen(path), wideFallback = win32::Widen(fallback);
  const Names names = InFile(section, key, file);
  std::wstring value(kBufferUnits, L'\0');
  const DWORD n = file.empty() ? GetProfileStringW(names.section.c_str(), names.key.c_str(), wideFallback.c_str(),
                                                   value.data(), kBufferUnits)
                               : GetPrivateProfileStringW(names.section.c_str(), names.key.c_str(), wideFallback.c_str(),
                                                          value.data(), kBufferUnits, file.c_str());
  value.resize(n);
  return win32::Narrow(value);
}

bool WriteEntry(const std::string& section, const std::string& key, const std::string& value, const std::string& path) {
  const std::wstring file = win32::Widen(path), wideValue = win32::Widen(value);
  // Wine run by root writes a read-only file all the same; Windows never does.
  const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  const Names names = InFile(section, key, file);
  if (file.empty()) return WriteProfileStringW(names.section.c_str(), names.key.c_str(), wideValue.c_str()) != FALSE;
  return WritePrivateProfileStringW(names.section.c_str(), names.key.c_str(), wideValue.c_str(), file.c_str()) != FALSE;
}

}  // namespace kwimp::profile::detail
