#include "playback/stroke/keycode_source.h"

#include <cstdint>
#include <limits>

#include "platform/file_read.h"
#include "platform/text.h"

namespace kwimp::stroke {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view CodeText(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open != std::string_view::npos) line.remove_prefix(open + 1);
  return line.substr(0, line.find(')'));
}

// Every hexadecimal digit counts, whatever stands between them; nullopt past the int range.
std::optional<int> HexValue(std::string_view s) {
  std::int64_t value = 0;
  for (char c : s) {
    const int d = HexDigit(c);
    if (d < 0) continue;
    value = value * 16 + d;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(value);
}

KeyOrigin OriginOf(std::string_view line, int number) {
  const std::string_view name = line.substr(0, line.find(' '));
  const std::string_view rest = text::TrimLeft(line.substr(name.size()));
  return {number, std::string(name), !name.empty() && text::EqualNoCase(rest.substr(0, 7), "EQUATE(")};
}

}  // namespace

KeyCodeLine ParseKeyCodeLine(std::string_view raw) {
  const std::string line = text::Cut(raw, kKeyCodeLineWidth);
  if (text::TrimRight(line).empty()) return {};
  const std::string_view view(line);
  const std::optional<int> code = HexValue(CodeText(view));
  if (!code) return {std::nullopt, "the key code is too large"};
  KeyCode key;
  key.name = text::Cut(text::Upper(view.substr(0, view.find(' '))), kKeyNameWidth);
  key.code = *code;
  return {std::move(key), {}};
}

KeyCodeSource ParseKeyCodeSource(std::string_view source) {
  KeyCodeSource out;
  int number = 0;
  for (const std::string_view line : text::Lines(source)) {
    ++number;
    KeyCodeLine parsed = ParseKeyCodeLine(line);
    if (parsed.key) {
      out.keys.push_back(std::move(*parsed.key));
      out.origins.push_back(OriginOf(text::Cut(line, kKeyCodeLineWidth), number));
    }
    if (!parsed.error.empty()) out.errors.push_back({number, std::move(parsed.error)});
  }
  return out;
}

std::optional<KeyCodeSource> ReadKeyCodeFile(const std::string& path, std::string& error) {
  const files::ReadResult read = files::ReadRegularFile(path);
  if (!read.content) {
    error = "cannot read \"" + path + "\": " + read.error;
    return std::nullopt;
  }
  KeyCodeSource source = ParseKeyCodeSource(*read.content);
  // A name is stored as text: one that is no text refuses the file, as a library text's does. The
  // rest of a line is not stored, so a comment in the IDE's own code page does no harm.
  for (const KeyOrigin& origin : source.origins) {
    const std::string fault = origin.written.starts_with('!') ? "" : text::EncodingFault(origin.written);
    if (fault.empty()) continue;
    error = path + ":" + std::to_string(origin.line) + ": " + fault + " in the name \"" + text::Printable(origin.written) + "\"";
    return std::nullopt;
  }
  return source;
}

}  // namespace kwimp::stroke
