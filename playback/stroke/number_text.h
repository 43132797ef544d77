#pragma once
// Numbers inside brace tokens are read and written the way expression values are, so a token can
// be compared with its own value ("{13}" evaluates to "13").
#include <string>
#include <string_view>

namespace kwimp::stroke {

// The number a text begins with: blanks skipped, an optional sign, digits with at most one
// decimal point and an optional exponent; 0 when no digit comes. Too large gives +-infinity.
double LeadingNumber(std::string_view s);

// Only the digits, signs and decimal points of the text.
std::string NumericChars(std::string_view s);

// A number as text: 15 significant digits, no exponent, no trailing zeros after the point and
// no zero before it ("3", "-12", ".5"); not a finite number gives "0".
std::string NumberText(double x);

// The whole part of a number as an int, saturated at the int range (NaN gives 0).
int WholePart(double x);

}  // namespace kwimp::stroke
