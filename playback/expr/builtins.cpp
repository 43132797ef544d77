#include "playback/expr/builtins.h"

#include <unordered_map>

namespace kwimp::expr {
namespace {

// CHOOSE has no call of its own: the evaluator picks and evaluates the one argument it returns.
constexpr Builtin kChoose{"CHOOSE", 1, kAnyCount, false, nullptr};

std::unordered_map<std::string_view, const Builtin*> BuildIndex() {
  std::unordered_map<std::string_view, const Builtin*> index{{kChoose.name, &kChoose}};
  for (const auto table : {MathBuiltins(), TextBuiltins(), DateBuiltins(), SystemBuiltins()})
    for (const Builtin* b = table.begin; b != table.end; ++b) index.emplace(b->name, b);
  return index;
}

}  // namespace

const Builtin* FindBuiltin(std::string_view upperName) {
  static const auto index = BuildIndex();
  const auto hit = index.find(upperName);
  return hit == index.end() ? nullptr : hit->second;
}

}  // namespace kwimp::expr
