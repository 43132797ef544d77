// Profile files read and rewritten as text, the way the Windows profile functions treat them.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/profile_file.h"
#include "platform/text.h"

namespace kwimp::profile::detail {
namespace fs = std::filesystem;
namespace {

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

// CR LF, LF alone and CR alone each end a line, as in the library text.
std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const auto end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    const bool crlf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
    const std::size_t endLength = crlf ? 2 : 1;
    lines.push_back({content.substr(start, end - start), content.substr(end, endLength)});
    start = end + endLength;
  }
  return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.text + l.ending;
  return out;
}

std::optional<std::string> LoadFile(const std::string& path) {
  return files::ReadRegularFile(path, files::kMaxTextFileBytes).content;
}

}  // namespace

std::string DefaultDirectory() {
  if (const auto xdg = environment::GetOr("XDG_CONFIG_HOME", ""); !xdg.empty()) return (fs::path(xdg) / "kwimp").string();
  return (fs::path(environment::GetOr("HOME", "/tmp")) / ".config" / "kwimp").string();
}

bool HasSystemProfile() { return false; }

std::string ReadEntry(const std::string& section, const std::string& key, const std::string& fallback,
                      const std::string& path) {
  const auto content = LoadFile(path);
  if (!content) return fallback;
  bool inSection = false;
  for (const auto& line : SplitLines(*content)) {
    if (auto name = SectionName(line.text)) {
      if (inSection) break;
      inSection = text::EqualNoCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto entry = ParseEntry(line.text); entry && text::EqualNoCase(entry->key, key)) return entry->value;
  }
  return fallback;
}

bool WriteEntry(const std::string& section, const std::string& key, const std::string& value, const std::string& path) {
  const auto content = LoadFile(path);
  std::error_code ec;
  if (!content && fs::exists(path, ec)) return false;  // unreadable: leave it as it is
  std::vector<Line> lines = content ? SplitLines(*content) : std::vector<Line>{};
  // A file keeps its own line ends; a new one gets those of the Windows profile writer.
  const std::string eol = lines.empty() || lines.front().ending.empty() ? "\r\n" : lines.front().ending;
  if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;

  std::optional<std::size_t> sectionAt;
  std::size_t insertAt = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i].text)) {
      if (sectionAt) break;
      if (text::EqualNoCase(*name, section)) {
        sectionAt = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (!sectionAt) continue;
    if (auto entry = ParseEntry(lines[i].text); entry && text::EqualNoCase(entry->key, key)) {
      lines[i].text = entry->key + "=" + value;
      return files::ReplaceContent(path, JoinLines(lines));
    }
    if (!TrimSpace(lines[i].text).empty()) insertAt = i + 1;
  }
  if (sectionAt) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), {key + "=" + value, eol});
  } else {
    // Straight after the last line, as the Windows profile writer puts a new section.
    lines.push_back({"[" + section + "]", eol});
    lines.push_back({key + "=" + value, eol});
  }
  return files::ReplaceContent(path, JoinLines(lines));
}

}  // namespace kwimp::profile::detail
