#include "playback/stroke/stroke_lint.h"

#include <algorithm>

#include "platform/text.h"
#include "playback/stroke/key_token.h"

namespace kwimp::stroke {
namespace {

std::string Shown(std::string_view s) { return "\"" + text::Printable(s) + "\""; }

// A token that is one name the evaluator does not know ("ENTER", "DOWNKEY:x"): meant as a key.
bool IsBareName(std::string_view token, const expr::Result& r) {
  return r.code == expr::kVariableNotFound && r.reason == "variable not found: " + text::Upper(text::Trim(token));
}

// Key names are labels of the key-code source ("EnterKey", "CtrlShiftF1"); trailing blanks do
// not count in a lookup.
bool CouldBeKeyName(std::string_view name) {
  const std::string_view trimmed = text::TrimRight(name);
  return !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
  });
}

// The evaluator places a syntax error as "... at N: ..." (N counted in the token's bytes from 1);
// in the line that is the column after the "{" plus N - 1.
int FaultColumn(std::string_view token, const expr::Result& r, int braceColumn) {
  constexpr std::string_view kAt = " at ";
  const std::size_t at = r.reason.find(kAt);
  if (at == std::string::npos) return braceColumn;
  std::size_t n = 0;
  for (std::size_t i = at + kAt.size(); i < r.reason.size() && r.reason[i] >= '0' && r.reason[i] <= '9'; ++i)
    n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(r.reason[i] - '0'), token.size() + 1);
  if (n == 0) return braceColumn;
  return braceColumn + 1 + static_cast<int>(text::CharCount(token.substr(0, n - 1)));
}

// Why a token that playback types as it stands is worth a word, or "" when it is not. Without a
// key table only what can be no key at all is judged.
std::string LiteralWarning(std::string_view token, const expr::Result& r, const KeyToken& key, const KeyTable* keys) {
  const std::string typed = "typed as " + Shown(key.text);
  if (!keys && CouldBeKeyName(key.name)) return {};
  if (!IsBareName(token, r))
    return "{" + text::Printable(token) + "} is no expression (" + text::Printable(r.reason, 200) +
           ") and no key: " + typed;
  const std::size_t colon = key.name.find(':');
  if (colon != std::string::npos && keys && keys->CodeOf(key.name.substr(0, colon)))
    return "the repeat count " + Shown(key.name.substr(colon + 1)) + " is no positive number: " + typed;
  return "unknown key name " + Shown(text::TrimRight(key.name)) + ": " + typed +
         "; write {'{'} for a brace meant as text";
}

void LintLine(std::string_view line, int number, const Evaluate& check, const KeyTable* keys,
              std::vector<StrokeWarning>& out) {
  const KeyCodeTable keyless;
  for (std::size_t p = 0;;) {
    const std::size_t open = line.find('{', p);
    if (open == std::string_view::npos) return;
    const int column = static_cast<int>(text::CharCount(line.substr(0, open))) + 1;
    const std::size_t close = line.find('}', open + 1);
    if (close == std::string_view::npos) {
      out.push_back({number, column, "\"{\" is not closed on its line: the \"{\" is dropped and the rest typed"});
      return;
    }
    const std::string_view token = line.substr(open + 1, close - open - 1);
    p = close + 1;
    const expr::Result r = check(token);
    if (r.ok) continue;
    const KeyToken key = ReadKeyToken(token, keys ? *keys : keyless);
    if (key.kind == KeyToken::Kind::kNoPause)
      out.push_back({number, column,
                     "{" + text::Printable(token) + "} is no pause: its length is no positive number, so it neither waits nor types"});
    if (key.kind != KeyToken::Kind::kLiteral) continue;
    if (std::string message = LiteralWarning(token, r, key, keys); !message.empty())
      out.push_back({number, IsBareName(token, r) ? column : FaultColumn(token, r, column), std::move(message)});
  }
}

}  // namespace

std::vector<StrokeWarning> LintStrokes(std::string_view strokes, const Evaluate& check, const KeyTable* keys) {
  std::vector<StrokeWarning> out;
  int number = 1;
  for (;;) {
    const std::size_t cr = strokes.find('\r');
    LintLine(strokes.substr(0, cr), number++, check, keys, out);
    if (cr == std::string_view::npos) return out;
    strokes.remove_prefix(cr + (strokes.substr(cr, 2) == "\r\n" ? 2 : 1));
  }
}

}  // namespace kwimp::stroke
