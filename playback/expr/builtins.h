#pragma once
// The built-in functions of the expression language.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/expr/value.h"

namespace kwimp::expr {

// The evaluated arguments of one call; an omitted one (f(1,,3), or past the end) is absent.
class Args {
 public:
  explicit Args(std::vector<std::optional<Value>>& values) : values_(values) {}

  std::size_t size() const { return values_.size(); }
  bool Has(std::size_t i) const { return i < values_.size() && values_[i].has_value(); }
  const Value& operator[](std::size_t i) const { return *values_[i]; }
  // Required arguments: the caller has checked that they are there.
  double Number(std::size_t i) const { return ToNumber(*values_[i]); }
  std::string Text(std::size_t i) const { return ToText(*values_[i]); }
  // Optional arguments.
  double Number(std::size_t i, double fallback) const { return Has(i) ? Number(i) : fallback; }
  std::string Text(std::size_t i, std::string fallback) const {
    return Has(i) ? Text(i) : std::move(fallback);
  }

 private:
  std::vector<std::optional<Value>>& values_;
};

inline constexpr int kAnyCount = -1;

struct Builtin {
  std::string_view name;
  int minArgs;
  int maxArgs;      // kAnyCount: no upper limit
  bool textResult;  // gives a string (else a number)
  // Null for CHOOSE, which the evaluator runs itself because it evaluates only the argument it
  // returns.
  Value (*call)(const Args& args);
};

// The built-in of an upper-cased name, or null.
const Builtin* FindBuiltin(std::string_view upperName);

// The groups of built-ins, one table each.
struct BuiltinTable {
  const Builtin* begin;
  const Builtin* end;
};
BuiltinTable MathBuiltins();
BuiltinTable TextBuiltins();
BuiltinTable DateBuiltins();
BuiltinTable SystemBuiltins();

}  // namespace kwimp::expr
