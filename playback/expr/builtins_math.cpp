// ABS ACOS ASIN ATAN BAND BOR BSHIFT BXOR COS INRANGE INT LOG10 LOGE RANDOM ROUND SIN SQRT TAN
#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

#include "playback/expr/builtins.h"

namespace kwimp::expr {
namespace {

Value Num(double n) { return Value::Number(Checked(n)); }

// Outside -1..1 the inverse sine and cosine have no real value; the language gives 0. A value a
// rounding step beyond 1 (1.0000000000000002) still counts as 1.
template <double (*F)(double)>
Value InverseTrig(const Args& a) {
  const double x = a.Number(0);
  if (std::fabs(RoundToShown(x)) > 1) return Num(0);
  return Num(F(std::clamp(x, -1.0, 1.0)));
}

template <double (*F)(double)>
Value Logarithm(const Args& a) {
  const double x = a.Number(0);
  return Num(x > 0 ? F(x) : 0);
}

template <double (*F)(double)>
Value Plain(const Args& a) {
  return Num(F(a.Number(0)));
}

double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Tangent(double x) { return std::tan(x); }
double ArcTangent(double x) { return std::atan(x); }
double ArcSine(double x) { return std::asin(x); }
double ArcCosine(double x) { return std::acos(x); }
double Log10(double x) { return std::log10(x); }
double LogE(double x) { return std::log(x); }
double Absolute(double x) { return std::fabs(x); }
double Whole(double x) { return std::trunc(RoundToShown(x)); }

Value Sqrt(const Args& a) {
  const double x = a.Number(0);
  return Num(x > 0 ? std::sqrt(x) : 0);
}

// The power of ten that `order` names: the largest one not above it (0.55 -> 0.1, 155 -> 100).
int DecimalExponent(double order) {
  int e = static_cast<int>(std::floor(std::log10(order)));
  if (CompareNumbers(order, std::pow(10.0, e + 1)) >= 0) ++e;
  if (CompareNumbers(order, std::pow(10.0, e)) < 0) --e;
  return e;
}

// Halves away from zero; the scaled value is first taken as shown, so 2.675 at .01 gives 2.68
// although the double below 2.675 is what the machine holds.
Value Round(const Args& a) {
  const double x = a.Number(0);
  const double order = a.Number(1);
  if (!(order > 0)) return Num(x);
  const int e = DecimalExponent(order);
  const double scale = std::pow(10.0, std::abs(e));
  const double scaled = e >= 0 ? x / scale : x * scale;
  if (!std::isfinite(scaled) || scale == 0) return Num(x);
  const double rounded = std::round(RoundToShown(scaled));
  return Num(e >= 0 ? rounded * scale : rounded / scale);
}

template <int (*F)(int, int)>
Value Bits(const Args& a) {
  return Num(F(ToInt32(a.Number(0)), ToInt32(a.Number(1))));
}

int And(int x, int y) { return x & y; }
int Or(int x, int y) { return x | y; }
int Xor(int x, int y) { return x ^ y; }

// Left for a positive count, right (keeping the sign) for a negative one; bits shifted past
// either end are lost.
Value BShift(const Args& a) {
  const int x = ToInt32(a.Number(0));
  const long long count = ToWhole(a.Number(1), 64);
  if (count >= 32) return Num(0);
  if (count >= 0) return Num(static_cast<int>(static_cast<unsigned int>(x) << count));
  if (count <= -32) return Num(x < 0 ? -1 : 0);
  return Num(x >> -count);
}

Value InRange(const Args& a) {
  const double x = a.Number(0);
  return Value::Truth(CompareNumbers(a.Number(1), x) <= 0 && CompareNumbers(x, a.Number(2)) <= 0);
}

Value Random(const Args& a) {
  constexpr long long kLimit = 1LL << 53;  // whole numbers a double holds exactly
  long long low = ToWhole(a.Number(0), kLimit);
  long long high = ToWhole(a.Number(1), kLimit);
  if (low > high) std::swap(low, high);
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return Num(static_cast<double>(std::uniform_int_distribution<long long>(low, high)(engine)));
}

const Builtin kMath[] = {
    {"ABS", 1, 1, false, Plain<Absolute>},
    {"ACOS", 1, 1, false, InverseTrig<ArcCosine>},
    {"ASIN", 1, 1, false, InverseTrig<ArcSine>},
    {"ATAN", 1, 1, false, Plain<ArcTangent>},
    {"BAND", 2, 2, false, Bits<And>},
    {"BOR", 2, 2, false, Bits<Or>},
    {"BSHIFT", 2, 2, false, BShift},
    {"BXOR", 2, 2, false, Bits<Xor>},
    {"COS", 1, 1, false, Plain<Cosine>},
    {"INRANGE", 3, 3, false, InRange},
    {"INT", 1, 1, false, Plain<Whole>},
    {"LOG10", 1, 1, false, Logarithm<Log10>},
    {"LOGE", 1, 1, false, Logarithm<LogE>},
    {"RANDOM", 2, 2, false, Random},
    {"ROUND", 2, 2, false, Round},
    {"SIN", 1, 1, false, Plain<Sine>},
    {"SQRT", 1, 1, false, Sqrt},
    {"TAN", 1, 1, false, Plain<Tangent>},
};

}  // namespace

BuiltinTable MathBuiltins() { return {std::begin(kMath), std::end(kMath)}; }

}  // namespace kwimp::expr
