#include "platform/windows_path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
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

}  // namespace kwimp::windows_path
