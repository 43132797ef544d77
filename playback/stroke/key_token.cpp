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

// "WAIT:" in any case; the letters are ASCII, so folding them by hand is Upper's folding.
bool IsWait(std::string_view k) {
  constexpr std::string_view kWait = "WAIT:";
  if (k.size() < kWait.size()) return false;
  for (std::size_t i = 0; i < kWait.size(); ++i) {
    const char c = k[i] >= 'a' && k[i] <= 'z' ? static_cast<char>(k[i] - 32) : k[i];
    if (c != kWait[i]) return false;
  }
  return true;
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

// Whether `s` could be what NumberToText writes; most values are not, and formatting the
// token's number to find out would cost more than the rest of the token.
bool MayBeNumberText(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789.-") == std::string_view::npos;
}

}  // namespace

bool IsNumericToken(std::string_view token, std::string_view value) {
  if (!MayBeNumberText(value)) return false;
  const double n = LeadingNumber(NumericChars(token));
  return n > 0 && value == pictures::NumberToText(n);
}

KeyToken ReadKeyToken(std::string_view token, const KeyTable& keys) {
  std::string_view k = text::CutView(token, kKeyTokenWidth);
  KeyToken out;
  if (IsWait(k)) {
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
