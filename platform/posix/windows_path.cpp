#include "platform/windows_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace kwimp::windows_path {
namespace {

namespace fs = std::filesystem;

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

fs::path DriveRoot(char letter, const fs::path& prefix) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower == 'c') return prefix / "drive_c";
  return prefix / "dosdevices" / (std::string(1, lower) + ":");
}

// The entry of `dir` spelt like `part` but for case; `part` itself when it exists or none does.
std::string Spelling(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  if (part == "." || part == ".." || fs::exists(dir / part, ec)) return part;
  std::vector<std::string> matches;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (candidate.size() == part.size() && text::EqualNoCase(candidate, part)) matches.push_back(candidate);
  }
  if (matches.empty()) return part;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

fs::path WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".wine";
}

std::string LocalName(std::string_view name, const fs::path& winePrefix) {
  const bool drive = HasDrive(name);
  if (!drive && name.find('\\') == std::string_view::npos) return std::string(name);
  fs::path out;
  std::string_view rest = name;
  if (drive) {
    out = DriveRoot(name[0], winePrefix);
    rest.remove_prefix(2);
  } else if (rest.starts_with("\\\\")) {
    out = "/";  // a network name has no place in the prefix: its server becomes a directory
  } else if (rest.starts_with('\\')) {
    out = DriveRoot('c', winePrefix);
  }
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string part(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (part.empty()) continue;
    out /= Spelling(out, part);
  }
  return out.string();
}

std::string LocalName(std::string_view name) { return LocalName(name, WinePrefix()); }

bool IsWindowsName(std::string_view name) { return HasDrive(name) || name.find('\\') != std::string_view::npos; }

std::string WindowsName(const fs::path& path, const fs::path& winePrefix) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  // Each drive's folder, as Wine sees it; C: is drive_c even without dosdevices.
  std::vector<std::pair<char, fs::path>> drives{{'C', fs::weakly_canonical(winePrefix / "drive_c", ec)}, {'Z', "/"}};
  for (const auto& entry : fs::directory_iterator(winePrefix / "dosdevices", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    std::error_code linkEc;
    const fs::path target = fs::canonical(entry.path(), linkEc);
    if (!linkEc) drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))), target);
  }
  std::optional<std::pair<char, fs::path>> best;
  for (const auto& [letter, root] : drives) {
    const auto rootEnd = std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first;
    if (rootEnd != root.end()) continue;
    if (!best || std::distance(root.begin(), root.end()) > std::distance(best->second.begin(), best->second.end()))
      best = std::make_pair(letter, root);
  }
  const fs::path relative = file.lexically_relative(best->second);
  std::string out = std::string(1, best->first) + ":\\";
  if (relative != ".") out += relative.string();
  std::replace(out.begin() + 3, out.end(), '/', '\\');
  return out;
}

std::string WindowsName(const fs::path& path) { return WindowsName(path, WinePrefix()); }

std::optional<std::string> AnsiName(std::string_view name) {
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return std::nullopt;
  return std::string(name);
}

std::optional<fs::path> WindowsProgram(const fs::path& runningProgram, const fs::path& dataDirectory) {
  for (const fs::path& dir : {dataDirectory, runningProgram.parent_path()}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (text::EqualNoCase(entry.path().filename().string(), "KWIMP.EXE") && entry.is_regular_file(ec))
        return fs::absolute(entry.path(), ec);
  }
  return std::nullopt;
}

}  // namespace kwimp::windows_path
