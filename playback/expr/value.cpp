#include "playback/expr/value.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text.h"
#include "playback/expr/failure.h"
#include "playback/pictures/numbers.h"

namespace kwimp::expr {

Value Value::Number(double n) {
  Value v;
  v.number = n;
  return v;
}

Value Value::Text(std::string s) {
  Value v;
  v.kind = Kind::kText;
  v.text = s.size() > kMaxTextChars ? text::Cut(s, kMaxTextChars) : std::move(s);
  return v;
}

double ToNumber(const Value& v) {
  return v.IsText() ? Checked(pictures::TextToNumber(v.text)) : v.number;
}

std::string ToText(const Value& v) {
  return v.IsText() ? v.text : pictures::NumberToText(v.number);
}

std::string ToText(Value&& v) {
  return v.IsText() ? std::move(v.text) : pictures::NumberToText(v.number);
}

bool IsTrue(const Value& v) {
  return v.IsText() ? !text::TrimRight(v.text).empty() : v.number != 0;
}

bool IsDecimalDigits(std::string_view s) {
  bool digit = false;
  int points = 0;
  for (const char c : s) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' || ++points > 1) {
      return false;
    }
  }
  return digit;
}

double RoundToShown(double n) {
  // Whole numbers of up to 15 digits show as they are; they are most of what gets here.
  if (!std::isfinite(n) || (std::fabs(n) < 1e15 && n == std::trunc(n))) return n;
  return pictures::TextToNumber(pictures::NumberToText(n));
}

int CompareNumbers(double a, double b) {
  // Rounding keeps the order and can only make numbers equal that are this close.
  const bool close = std::fabs(a - b) <= 1e-13 * std::max(std::fabs(a), std::fabs(b));
  if (a != b && close) {
    a = RoundToShown(a);
    b = RoundToShown(b);
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

int CompareTexts(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // The rest of the longer text against the blanks the shorter one is padded with.
  const bool aLonger = a.size() > b.size();
  for (const char c : (aLonger ? a : b).substr(common)) {
    const auto x = static_cast<unsigned char>(c);
    if (x != ' ') return (x > ' ') == aLonger ? 1 : -1;
  }
  return 0;
}

int Compare(const Value& a, const Value& b) {
  if (a.IsText() && b.IsText()) return CompareTexts(a.text, b.text);
  return CompareNumbers(ToNumber(a), ToNumber(b));
}

long long ToWhole(double n, long long limit) {
  const double whole = std::trunc(RoundToShown(n));
  const auto bound = static_cast<double>(limit);
  return static_cast<long long>(std::clamp(whole, -bound, bound));
}

int ToInt32(double n) {
  if (!std::isfinite(n)) return 0;
  double whole = std::fmod(std::trunc(RoundToShown(n)), 4294967296.0);
  if (whole < 0) whole += 4294967296.0;
  return static_cast<int>(static_cast<unsigned int>(whole));
}

double Checked(double n) {
  if (!std::isfinite(n)) Fail(kIllegalExpression, "number out of range");
  return n;
}

}  // namespace kwimp::expr
