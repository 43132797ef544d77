#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/file_read.h"
#include "platform/text.h"

namespace kwimp::profile {
namespace fs = std::filesystem;
namespace {

constexpr char kSystemProfile[] = "win.ini";
constexpr std::size_t kMaxFileBytes = files::kMaxTextFileBytes;

// One line of the file as it stands, with its own line ending, so a rewrite changes only the
// line it means to.
struct Line {
  std::string text;
  std::string ending;
};

struct Entry {
  std::string key;
  std::string value;
};

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view WithoutBom(std::string_view s) {
  return s.substr(0, 3) == "\xEF\xBB\xBF" ? s.substr(3) : s;
}

std::optional<std::string> SectionName(std::string_view line) {
  line = TrimSpace(WithoutBom(line));
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(TrimSpace(line.substr(1, close - 1)));
}

std::optional<Entry> ParseEntry(std::string_view line) {
  line = WithoutBom(line);
  const auto trimmed = TrimSpace(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view value = TrimSpace(line.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return Entry{std::string(TrimSpace(line.substr(0, eq))), std::string(value)};
}

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const auto nl = content.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    const bool crlf = nl > start && content[nl - 1] == '\r';
    const std::size_t end = crlf ? nl - 1 : nl;
    lines.push_back({content.substr(start, end - start), crlf ? "\r\n" : "\n"});
    start = nl + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.text + l.ending;
  return out;
}

std::optional<std::string> LoadFile(const std::string& path) {
  return files::ReadRegularFile(path, kMaxFileBytes).content;
}

// The whole file replaced in one rename, so a crash leaves the old or the new file, never half.
bool ReplaceFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(fs::path(path), ec);
  if (ec) target = path;
  std::string temp = target.string() + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old {};
  fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = written == content.size() && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool HasDirectory(std::string_view file) {
  return file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos;
}

// Settings files are named in either case by their writers; on a case-sensitive file system
// the existing spelling wins.
std::string MatchCaseInDirectory(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return (dir / name).string();
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (text::EqualNoCase(entry.path().filename().string(), name)) return entry.path().string();
  }
  return (dir / name).string();
}

std::string Clean(std::string_view s, std::size_t width) { return text::Fit(s, width); }

// The reader takes the blanks around a value and one pair of quotes around the whole of it
// away, as the Windows profile reader does; a value that would lose either is written inside
// one more pair of double quotes, which is what that reader takes off again.
std::string Quoted(const std::string& value) {
  const bool blankEdge = TrimSpace(value).size() != value.size();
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

}  // namespace

std::string Directory() {
  if (const char* dir = std::getenv("KWIMP_PROFILE_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "kwimp").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : "/tmp") / ".config" / "kwimp").string();
}

void AnchorDirectory() {
  const fs::path dir = Directory();
  if (!dir.is_relative()) return;
  std::error_code ec;
  const fs::path absolute = fs::absolute(dir, ec);
  if (!ec) setenv("KWIMP_PROFILE_DIR", absolute.c_str(), 1);
}

std::string ResolvePath(std::string_view file) {
  const std::string name = std::string(text::TrimRight(file));
  if (name.empty()) return MatchCaseInDirectory(Directory(), kSystemProfile);
  if (!HasDirectory(name)) return MatchCaseInDirectory(Directory(), name);
  std::string path = name;
  for (auto& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string Read(std::string_view section, std::string_view key, std::string_view fallback,
                 std::string_view file) {
  const std::string wantSection = Clean(section, kNameWidth);
  const std::string wantKey = Clean(key, kNameWidth);
  const std::string def = Clean(fallback, kValueWidth);
  const auto content = LoadFile(ResolvePath(file));
  if (!content) return def;
  bool inSection = false;
  for (const auto& line : SplitLines(*content)) {
    if (auto name = SectionName(line.text)) {
      if (inSection) break;
      inSection = text::EqualNoCase(*name, wantSection);
      continue;
    }
    if (!inSection) continue;
    if (auto entry = ParseEntry(line.text); entry && text::EqualNoCase(entry->key, wantKey))
      return Clean(entry->value, kValueWidth);
  }
  return def;
}

void Write(std::string_view section, std::string_view key, std::string_view value,
           std::string_view file) {
  const std::string wantSection = OneLine(Clean(section, kNameWidth));
  std::string wantKey = OneLine(Clean(key, kNameWidth));
  wantKey = std::string(text::TrimRight(wantKey.substr(0, wantKey.find('='))));
  const std::string newValue = Quoted(std::string(text::TrimRight(OneLine(Clean(value, kValueWidth)))));
  if (wantKey.empty()) return;

  const std::string path = ResolvePath(file);
  if (!HasDirectory(text::TrimRight(file))) {
    std::error_code ec;
    fs::create_directories(Directory(), ec);
  }
  const auto content = LoadFile(path);
  if (!content && fs::exists(path)) return;  // unreadable: leave it as it is
  std::vector<Line> lines = content ? SplitLines(*content) : std::vector<Line>{};
  const std::string eol = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
  if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;

  std::optional<std::size_t> sectionAt;
  std::size_t insertAt = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i].text)) {
      if (sectionAt) break;
      if (text::EqualNoCase(*name, wantSection)) {
        sectionAt = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (!sectionAt) continue;
    if (auto entry = ParseEntry(lines[i].text); entry && text::EqualNoCase(entry->key, wantKey)) {
      lines[i].text = entry->key + "=" + newValue;
      ReplaceFile(path, JoinLines(lines));
      return;
    }
    if (!TrimSpace(lines[i].text).empty()) insertAt = i + 1;
  }
  if (sectionAt) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), {wantKey + "=" + newValue, eol});
  } else {
    if (!lines.empty() && !TrimSpace(lines.back().text).empty()) lines.push_back({"", eol});
    lines.push_back({"[" + wantSection + "]", eol});
    lines.push_back({wantKey + "=" + newValue, eol});
  }
  ReplaceFile(path, JoinLines(lines));
}

}  // namespace kwimp::profile
