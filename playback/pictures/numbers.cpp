#include "playback/pictures/numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kwimp::pictures {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d = Decimal{};
}

// Keeps the first `keep` significant digits, rounding the rest away (halves away from zero).
Decimal RoundAt(Decimal d, long keep) {
  if (d.digits.empty() || keep >= static_cast<long>(d.digits.size())) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  StripTrailingZeros(d);
  return d;
}

// A number whose digits overflow a double: its sign and whether it is huge or tiny.
double OutOfRange(std::string_view mantissa, long exponent, bool negative) {
  long magnitude = 0;  // digits before the point, leading zeros left out
  bool seen = false;
  for (char c : mantissa) {
    if (c == '.') break;
    if (c != '0') seen = true;
    if (seen) ++magnitude;
  }
  const double v = magnitude + exponent > 0 ? DBL_MAX : 0.0;
  return negative ? -v : v;
}

}  // namespace

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t start = i;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return 0.0;
  const std::string_view mantissa = text.substr(start, i - start);
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) expNegative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  const std::string_view number = text.substr(start, i - start);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) return OutOfRange(mantissa, exponent, negative);
  if (ec != std::errc{}) return 0.0;
  return negative ? -value : value;
}

Decimal ToDecimal(double value) {
  if (std::isnan(value) || value == 0.0) return Decimal{};
  if (std::isinf(value)) value = value < 0 ? -DBL_MAX : DBL_MAX;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  // buffer is d.ddddddddddddddde[+-]x...
  Decimal d;
  d.negative = value < 0;
  d.digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (IsDigit(*p)) d.digits.push_back(*p++);
  d.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10)) + 1;
  StripTrailingZeros(d);
  return d;
}

Decimal RoundToPlaces(Decimal value, int places) {
  const long keep = static_cast<long>(value.exponent) + places;
  return RoundAt(std::move(value), keep);
}

Decimal RoundToDigits(Decimal value, int count) { return RoundAt(std::move(value), count); }

bool IsZero(const Decimal& value) { return value.digits.empty(); }

std::string IntegerDigits(const Decimal& value) {
  if (value.exponent <= 0 || value.digits.empty()) return "0";
  const auto n = static_cast<std::size_t>(value.exponent);
  std::string out = value.digits.substr(0, n);
  out.append(n - out.size(), '0');
  return out;
}

std::string FractionDigits(const Decimal& value, int places) {
  std::string out;
  if (places <= 0) return out;
  out.reserve(static_cast<std::size_t>(places));
  for (long k = 0; k < places; ++k) {
    const long index = static_cast<long>(value.exponent) + k;  // digit index of 10^-(k+1)
    const bool inside = index >= 0 && index < static_cast<long>(value.digits.size());
    out.push_back(inside ? value.digits[static_cast<std::size_t>(index)] : '0');
  }
  return out;
}

std::string NumberToText(double value) {
  const Decimal d = ToDecimal(value);
  if (IsZero(d)) return "0";
  std::string out = d.negative ? "-" : "";
  if (d.exponent > 0) out += IntegerDigits(d);
  const long fraction = static_cast<long>(d.digits.size()) - d.exponent;
  if (fraction > 0) out += "." + FractionDigits(d, static_cast<int>(fraction));
  return out;
}

}  // namespace kwimp::pictures
