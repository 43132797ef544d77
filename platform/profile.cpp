#include "platform/profile.h"

#include <filesystem>

#include "platform/environment.h"
#include "platform/file_name.h"
#include "platform/file_read.h"
#include "platform/profile_file.h"
#include "platform/text.h"
#include "platform/windows_path.h"
#include "platform/user_home.h"

namespace kwimp::profile {
namespace fs = std::filesystem;
namespace {

constexpr char kSystemProfile[] = "win.ini";
constexpr char kDirectoryVariable[] = "KWIMP_PROFILE_DIR";

bool HasDirectory(std::string_view file) {
  return file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos;
}

// Settings files are named in either case by their writers; on a case-sensitive file system
// the existing spelling wins.
std::string MatchCaseInDirectory(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  const fs::path exact = dir / files::PathOf(name);
  if (fs::exists(exact, ec)) return files::Utf8Name(exact);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (text::EqualNoCase(files::Utf8Name(entry.path().filename()), name)) return files::Utf8Name(entry.path());
  }
  return files::Utf8Name(exact);
}

std::string Clean(std::string_view s, std::size_t width) { return text::Fit(s, width); }

// The reader takes the blanks around a value and one pair of quotes around the whole of it
// away, as the Windows profile reader does; a value that would lose either is written inside
// one more pair of double quotes, which is what that reader takes off again.
std::string Quoted(const std::string& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool blankEdge = !value.empty() && (blank(value.front()) || blank(value.back()));
  const bool quotePair = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                         value.back() == value.front();
  return blankEdge || quotePair ? "\"" + value + "\"" : value;
}

// Entry values are one line; a line break in a value would forge further entries.
std::string OneLine(std::string value) {
  for (auto& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

// Only regular files of at most the cap are profile files; a missing one is made by a write.
bool Usable(const std::string& path) {
  std::error_code ec;
  const fs::path p = files::PathOf(path);
  const auto status = fs::status(p, ec);
  if (!fs::exists(status)) return true;
  return fs::is_regular_file(status) && fs::file_size(p, ec) <= files::kMaxTextFileBytes && !ec;
}

// The system's own profile is meant when the name is empty and no profile directory is set.
bool SystemsOwn(std::string_view file) {
  return text::TrimRight(file).empty() && detail::HasSystemProfile() &&
         environment::GetOr(kDirectoryVariable, "").empty();
}

// kwimp.ini is this program's own and goes with the user (or with a portable copy); every other
// name without a directory is the profile directory's, as the IDE's own programs expect.
bool IsSettingsFile(std::string_view name) { return text::EqualNoCase(name, kSettingsFile); }

std::string SettingsPath(const std::string& name) {
  const bool named = !environment::GetOr(kDirectoryVariable, "").empty();
  const home::Places places = named ? home::Places{} : home::Current();
  if (places.settings.empty()) return MatchCaseInDirectory(files::PathOf(Directory()), name);
  const std::string path = MatchCaseInDirectory(places.settings, name);
  home::CarryOverSettings(places.formerSettings, files::PathOf(path));
  return path;
}

}  // namespace

std::string Directory() {
  const std::string dir = environment::GetOr(kDirectoryVariable, "");
  return dir.empty() ? detail::DefaultDirectory() : dir;
}

void AnchorDirectory() {
  const fs::path dir = files::PathOf(Directory());
  if (!dir.is_relative()) return;
  std::error_code ec;
  const fs::path absolute = fs::absolute(dir, ec);
  if (!ec) environment::Set(kDirectoryVariable, files::Utf8Name(absolute));
}

std::string ResolvePath(std::string_view file) {
  const std::string name = std::string(text::TrimRight(file));
  if (name.empty()) return MatchCaseInDirectory(files::PathOf(Directory()), kSystemProfile);
  if (!HasDirectory(name))
    return IsSettingsFile(name) ? SettingsPath(name) : MatchCaseInDirectory(files::PathOf(Directory()), name);
  // The IDE's files are named the Windows way ("C:\CLARION4\BIN\CLARION4.INI"); elsewhere they
  // are in the Wine prefix the IDE runs in, spelt in whatever case they have there.
  std::string path = windows_path::IsWindowsName(name) ? windows_path::LocalName(name) : name;
  for (auto& c : path)
    if (c == '\\' || c == '/') c = static_cast<char>(fs::path::preferred_separator);
  const fs::path p = files::PathOf(path);
  return p.has_parent_path() ? MatchCaseInDirectory(p.parent_path(), files::Utf8Name(p.filename())) : path;
}

std::string Read(std::string_view section, std::string_view key, std::string_view fallback,
                 std::string_view file) {
  const std::string wantSection = Clean(section, kNameWidth);
  const std::string wantKey = Clean(key, kNameWidth);
  const std::string def = Clean(fallback, kValueWidth);
  const std::string path = SystemsOwn(file) ? std::string() : ResolvePath(file);
  if (!path.empty() && !Usable(path)) return def;
  return Clean(detail::ReadEntry(wantSection, wantKey, def, path), kValueWidth);
}

bool Write(std::string_view section, std::string_view key, std::string_view value,
           std::string_view file) {
  const std::string wantSection = OneLine(Clean(section, kNameWidth));
  std::string wantKey = OneLine(Clean(key, kNameWidth));
  wantKey = std::string(text::TrimRight(wantKey.substr(0, wantKey.find('='))));
  const std::string newValue = Quoted(std::string(text::TrimRight(OneLine(Clean(value, kValueWidth)))));
  if (wantKey.empty()) return false;
  if (SystemsOwn(file)) return detail::WriteEntry(wantSection, wantKey, newValue, {});

  const std::string path = ResolvePath(file);
  if (!HasDirectory(text::TrimRight(file))) {
    std::error_code ec;
    fs::create_directories(files::PathOf(path).parent_path(), ec);
  }
  if (!Usable(path)) return false;
  return detail::WriteEntry(wantSection, wantKey, newValue, path);
}

}  // namespace kwimp::profile
