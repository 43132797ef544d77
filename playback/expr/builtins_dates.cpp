// AGE CLOCK DATE DAY DEFORMAT FORMAT MONTH TODAY YEAR: the picture library does the work.
#include <iterator>

#include "playback/expr/builtins.h"
#include "playback/expr/failure.h"
#include "playback/pictures/pictures.h"

namespace kwimp::expr {
namespace {

// Far outside the supported dates (the last is 2,994,626), yet any day or month count that can
// still land inside them passes unchanged.
constexpr long long kDateArgLimit = 100'000'000;

long DateArg(const Args& a, std::size_t i) {
  return static_cast<long>(ToWhole(a.Number(i), kDateArgLimit));
}

Value Picture(std::optional<std::string> result, const std::string& picture) {
  if (!result) Fail(kIllegalExpression, "invalid picture '" + picture + "'");
  return Value::Text(std::move(*result));
}

Value Format(const Args& a) {
  const std::string picture = a.Text(1);
  return Picture(pictures::Format(a.Text(0), picture), picture);
}

Value Deformat(const Args& a) {
  const std::string picture = a.Text(1, "");
  return Picture(pictures::Deformat(a.Text(0), picture), picture);
}

Value Date(const Args& a) {
  return Value::Number(pictures::StandardDate(DateArg(a, 0), DateArg(a, 1), DateArg(a, 2)));
}

Value Day(const Args& a) { return Value::Number(pictures::SplitStandardDate(DateArg(a, 0)).day); }
Value Month(const Args& a) {
  return Value::Number(pictures::SplitStandardDate(DateArg(a, 0)).month);
}
Value Year(const Args& a) { return Value::Number(pictures::SplitStandardDate(DateArg(a, 0)).year); }
Value Today(const Args&) { return Value::Number(pictures::Today()); }
Value Clock(const Args&) { return Value::Number(pictures::Clock()); }

Value Age(const Args& a) {
  const long base = a.Has(1) ? DateArg(a, 1) : pictures::Today();
  return Value::Text(pictures::Age(DateArg(a, 0), base));
}

const Builtin kDates[] = {
    {"AGE", 1, 2, true, Age},           {"CLOCK", 0, 0, false, Clock},
    {"DATE", 3, 3, false, Date},        {"DAY", 1, 1, false, Day},
    {"DEFORMAT", 1, 2, true, Deformat}, {"FORMAT", 2, 2, true, Format},
    {"MONTH", 1, 1, false, Month},      {"TODAY", 0, 0, false, Today},
    {"YEAR", 1, 1, false, Year},
};

}  // namespace

BuiltinTable DateBuiltins() { return {std::begin(kDates), std::end(kDates)}; }

}  // namespace kwimp::expr
