#include "playback/stroke/key_token.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/text.h"
#include "playback/pictures/numbers.h"

namespace kwimp::stroke {
namespace {

// Numbers in tokens are read as expression values read text, so "{13}" can be compared with
// its own value.
double LeadingNumber(std::string_view s) { return pictures::TextToNumber(s); }

std::string NumericChars(std::string_view s) {
  std::string out;
  for (char c : s)
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') out += c;
  return out;
}

// Counts and pauses as whole numbers, saturated at the int range.
int WholePart(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(std::trunc(x), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// "{13}" and "{13 }" are key codes, "{13a5}" and "{0}" are not.
std::optional<int> NumericKeyCode(std::string_view k) {
  if (k.find(':') != std::string_view::npos) return std::nullopt;
  const double lead = LeadingNumber(k);
  if (!(lead >= 1) || lead > INT_MAX) return std::nullopt;
  if (std::trunc(lead) != std::trunc(LeadingNumber(NumericChars(k)))) return std::nullopt;
  return WholePart(lead);
}

}  // namespace

bool IsNumericToken(std::string_view token, std::string_view value) {
  const double n = LeadingNumber(NumericChars(token));
  return n > 0 && value == pictures::NumberToText(n);
}

KeyToken ReadKeyToken(std::string_view token, const KeyTable& keys) {
  const std::string cut = text::Cut(token, kKeyTokenWidth);
  std::string_view k = cut;
  KeyToken out;
  if (text::Upper(k.substr(0, 5)) == "WAIT:") {
    out.pause = WholePart(LeadingNumber(k.substr(5)));
    out.kind = out.pause > 0 ? KeyToken::Kind::kPause : KeyToken::Kind::kNoPause;
    return out;
  }
  if (const std::size_t colon = k.find(':'); colon != std::string_view::npos) {
    const int r = WholePart(LeadingNumber(k.substr(colon + 1)));
    if (r > 0) {
      k = k.substr(0, colon);
      out.count = std::min(r, kMaxRepeat);
    }
  }
  out.name = std::string(k);
  std::optional<int> code = keys.CodeOf(k);
  if (!code) code = NumericKeyCode(k);
  if (code) {
    out.kind = KeyToken::Kind::kKey;
    out.code = *code;
  } else {
    out.count = 1;
    out.text = "{" + std::string(text::TrimRight(k)) + "}";
  }
  return out;
}

}  // namespace kwimp::stroke
