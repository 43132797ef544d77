#pragma once
// Text <-> number conversions of the expression language, and the decimal digits that the
// numeric pictures lay out. Every number is an IEEE double shown with 15 significant digits.
#include <string>
#include <string_view>

namespace kwimp::pictures {

// The leading number of a text: blanks, an optional sign, digits with at most one point and an
// optional exponent. Anything after it is ignored; a text without a leading number is 0. Radix
// suffixes ("0FFH") are not recognised. A value too large for a double is the largest double.
double TextToNumber(std::string_view text);

// The canonical text of a number: 15 significant digits, whole numbers without a point, no
// trailing zeros, no zero before the point ('.5', '-.25'), never an exponent or grouping.
// Negative zero and NaN are '0'; an infinity is the largest double.
std::string NumberToText(double value);

// A number as decimal digits: value = 0.digits x 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exponent = 0;
};

// The value rounded to 15 significant digits (the precision every number is shown with).
Decimal ToDecimal(double value);
// Rounded to `places` digits after the point, halves away from zero.
Decimal RoundToPlaces(Decimal value, int places);
// Rounded to `count` significant digits, halves away from zero.
Decimal RoundToDigits(Decimal value, int count);
// The digits before the point ("0" when there are none) and exactly `places` digits after it.
std::string IntegerDigits(const Decimal& value);
std::string FractionDigits(const Decimal& value, int places);
bool IsZero(const Decimal& value);

}  // namespace kwimp::pictures
