#include "playback/stroke/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace kwimp::stroke {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// Decimal exponent of the first significant digit of a mantissa such as "0012.5" (1) or ".05"
// (-2); LONG_MIN when it has none. Tells an overflow from an underflow.
long Magnitude(std::string_view mantissa) {
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::size_t firstWhole = whole.find_first_not_of('0');
  if (firstWhole != std::string_view::npos) return static_cast<long>(whole.size() - firstWhole) - 1;
  if (point == std::string_view::npos) return LONG_MIN;
  const std::size_t firstFraction = mantissa.substr(point + 1).find_first_not_of('0');
  if (firstFraction == std::string_view::npos) return LONG_MIN;
  return -static_cast<long>(firstFraction) - 1;
}

}  // namespace

double LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t start = i;
  i = SkipDigits(s, i);
  std::size_t digits = i - start;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fraction = i + 1;
    i = SkipDigits(s, fraction);
    digits += i - fraction;
  }
  if (digits == 0) return 0;
  const std::string_view mantissa = s.substr(start, i - start);
  long exponent = 0;
  if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    const bool negativeExp = s[e] == '-';
    if (s[e] == '+' || s[e] == '-') ++e;
    if (e < s.size() && IsDigit(s[e])) {
      const std::size_t expEnd = SkipDigits(s, e);
      for (std::size_t k = e; k < expEnd && exponent < 100000; ++k) exponent = exponent * 10 + (s[k] - '0');
      if (negativeExp) exponent = -exponent;
      i = expEnd;
    }
  }
  double value = 0;
  const std::string_view number = s.substr(start, i - start);
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const long magnitude = Magnitude(mantissa);
    value = magnitude != LONG_MIN && magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0;
  } else if (ec != std::errc() || end != number.data() + number.size()) {
    value = 0;
  }
  return negative ? -value : value;
}

std::string NumericChars(std::string_view s) {
  std::string out;
  for (char c : s)
    if (IsDigit(c) || c == '+' || c == '-' || c == '.') out += c;
  return out;
}

std::string NumberText(double x) {
  if (!std::isfinite(x)) return "0";
  char buf[64];
  // d.dddddddddddddde+XX: the value rounded to 15 significant digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const bool negative = sci.front() == '-';
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
    if (IsDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  int exponent = 0;
  const std::string_view e = sci.substr(ePos + 1);
  std::from_chars(e.data() + (e.front() == '+' ? 1 : 0), e.data() + e.size(), exponent);
  std::string out = negative ? "-" : "";
  if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

int WholePart(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

}  // namespace kwimp::stroke
