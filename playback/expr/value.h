#pragma once
// The two kinds of value an expression works with, and the conversions between them.
#include <cstddef>
#include <string>
#include <string_view>

namespace kwimp::expr {

// No string value grows past this many characters, so no expression can exhaust memory.
inline constexpr std::size_t kMaxTextChars = 65535;

struct Value {
  enum class Kind : unsigned char { kNumber, kText };

  Kind kind = Kind::kNumber;
  double number = 0;
  std::string text;

  static Value Number(double n);
  static Value Text(std::string s);
  static Value Truth(bool b) { return Number(b ? 1 : 0); }
  bool IsText() const { return kind == Kind::kText; }
};

double ToNumber(const Value& v);
std::string ToText(const Value& v);
std::string ToText(Value&& v);  // takes the text over instead of copying it
// A number is true when not zero; a text when it holds a non-blank character.
bool IsTrue(const Value& v);

// Numbers compare as they would show (15 significant digits), so 0.1 + 0.2 = 0.3 holds.
int CompareNumbers(double a, double b);
// Texts compare by character code, the shorter one as if padded with blanks.
int CompareTexts(std::string_view a, std::string_view b);
// Two texts compare as texts, anything else numerically.
int Compare(const Value& a, const Value& b);

// Digits with at most one decimal point and nothing else: "12", "1.5", ".5", "1.".
bool IsDecimalDigits(std::string_view s);

// The value rounded to the 15 significant digits that number texts carry.
double RoundToShown(double n);
// A whole number for counts and positions: the fraction dropped, clamped far beyond any useful
// string length or date so later arithmetic cannot overflow.
long long ToWhole(double n, long long limit = 1LL << 40);
// 32-bit two's complement, as the bit functions see their arguments (wraps modulo 2^32).
int ToInt32(double n);
// A result that is not a finite number fails the evaluation instead of showing as garbage.
double Checked(double n);

}  // namespace kwimp::expr
