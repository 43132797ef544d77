#include "playback/expr/evaluator.h"

#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/text.h"
#include "playback/expr/builtins.h"
#include "playback/expr/failure.h"
#include "playback/expr/parser.h"
#include "playback/expr/program_cache.h"
#include "playback/expr/value.h"

namespace kwimp::expr {
namespace {

// A registered function may evaluate expressions itself; a function that does so without end
// stops here instead of at the end of the stack.
constexpr int kMaxReentry = 16;

struct Binding {
  Getter getter;  // a variable
  Function function;
  int minArgs = 0;
  int maxArgs = 0;
};

double Power(double base, double exponent) {
  if (base == 0 && exponent < 0) return 0;  // as division by zero
  const double r = std::pow(base, exponent);
  return std::isnan(r) ? 0 : r;  // a negative base with a fractional exponent
}

double Arithmetic(Op op, double a, double b) {
  switch (op) {
    case Op::kAdd: return a + b;
    case Op::kSubtract: return a - b;
    case Op::kMultiply: return a * b;
    case Op::kDivide: return b == 0 ? 0 : a / b;
    case Op::kRemainder: return b == 0 ? 0 : std::fmod(a, b);
    default: return Power(a, b);
  }
}

bool Comparison(Op op, int order) {
  switch (op) {
    case Op::kEqual: return order == 0;
    case Op::kNotEqual: return order != 0;
    case Op::kLess: return order < 0;
    case Op::kLessEqual: return order <= 0;
    case Op::kGreater: return order > 0;
    default: return order >= 0;
  }
}

std::string Key(std::string_view name) { return text::Upper(name); }

// Runs `body`, which fills `result`; whatever it throws becomes the failure in `result`.
template <class Body>
void Guarded(Result& result, Body body) {
  try {
    body();
  } catch (const Failure& f) {
    result.code = f.code;
    result.reason = f.reason;
  } catch (const std::bad_alloc&) {
    result.code = kIllegalExpression;
    result.reason = "out of memory";
  } catch (const std::exception& e) {
    result.code = kIllegalExpression;
    result.reason = std::string("failed: ") + e.what();
  } catch (...) {
    result.code = kIllegalExpression;
    result.reason = "failed";
  }
}

}  // namespace

struct Evaluator::Impl {
  std::unordered_map<std::string, std::shared_ptr<const Binding>> bindings;
  ProgramCache cache;
  int active = 0;

  std::shared_ptr<const Program> Compile(std::string_view expression) {
    if (auto hit = cache.Find(expression)) return hit;
    auto program = std::make_shared<Program>();
    try {
      program->root = Parse(expression);
    } catch (const Failure& f) {
      program->error = f;
    }
    cache.Put(expression, program);
    return program;
  }

  // A copy of the binding is held while it runs, so a function or getter that rebinds names
  // cannot destroy itself.
  std::shared_ptr<const Binding> Find(const std::string& name) const {
    const auto hit = bindings.find(name);
    return hit == bindings.end() ? nullptr : hit->second;
  }

  Value Eval(const Node& node) {
    switch (node.op) {
      case Op::kNumber: return Value::Number(node.number);
      case Op::kText: return Value::Text(node.text);
      case Op::kName: return Variable(node);
      case Op::kCall: return Call(node);
      case Op::kNegate: return Value::Number(-ToNumber(Eval(*node.operands[0])));
      case Op::kNot: return Value::Truth(!IsTrue(Eval(*node.operands[0])));
      case Op::kAnd:
        return Value::Truth(IsTrue(Eval(*node.operands[0])) && IsTrue(Eval(*node.operands[1])));
      case Op::kOr:
        return Value::Truth(IsTrue(Eval(*node.operands[0])) || IsTrue(Eval(*node.operands[1])));
      case Op::kXor: {
        const bool left = IsTrue(Eval(*node.operands[0]));
        return Value::Truth(left != IsTrue(Eval(*node.operands[1])));
      }
      case Op::kConcat: {
        std::string joined = ToText(Eval(*node.operands[0]));
        joined += ToText(Eval(*node.operands[1]));
        return Value::Text(std::move(joined));
      }
      case Op::kEqual:
      case Op::kNotEqual:
      case Op::kLess:
      case Op::kLessEqual:
      case Op::kGreater:
      case Op::kGreaterEqual: {
        const Value left = Eval(*node.operands[0]);
        return Value::Truth(Comparison(node.op, Compare(left, Eval(*node.operands[1]))));
      }
      default: {
        const double left = ToNumber(Eval(*node.operands[0]));
        return Value::Number(Checked(Arithmetic(node.op, left, ToNumber(Eval(*node.operands[1])))));
      }
    }
  }

  bool IsUnknownName(const Node& node) const {
    if (node.op != Op::kName) return false;
    // Only looked at, never run, so no copy of the binding needs holding.
    const auto hit = bindings.find(node.text);
    const Binding* b = hit == bindings.end() ? nullptr : hit->second.get();
    return !(b && b->getter) && !(node.builtin && node.builtin->maxArgs == 0);
  }

  // What evaluating would find wrong before computing anything: an unknown name, a variable
  // called as a function, a wrong number of arguments. Mirrors Variable, Call and Choose.
  void Resolve(const Node& node) const {
    if (node.op == Op::kName && IsUnknownName(node)) Fail(kVariableNotFound, "variable not found: " + node.text);
    if (node.op == Op::kCall) {
      const auto b = Find(node.text);
      if (b && b->function) {
        CheckCount(node, b->minArgs, b->maxArgs);
      } else if (node.builtin && node.builtin->call) {
        CheckCount(node, node.builtin->minArgs, node.builtin->maxArgs);
        for (std::size_t i = 0; i < static_cast<std::size_t>(node.builtin->minArgs); ++i)
          if (!node.operands[i]) Fail(kOmittedParameters, "missing arguments for " + node.text);
      } else if (node.builtin) {
        CheckCount(node, 1, kAnyCount);
        if (node.operands.size() == 2 || !node.operands[0]) Fail(kOmittedParameters, "missing arguments for CHOOSE");
      } else {
        if (b) Fail(kIllegalExpression, node.text + " is not a function");
        Fail(kVariableNotFound, "unknown function: " + node.text);
      }
    }
    for (const auto& operand : node.operands)
      if (operand) Resolve(*operand);
  }

  // A registered variable; the bare names TODAY, CLOCK and MEMORY call those built-ins when no
  // variable takes the name.
  Value Variable(const Node& node) {
    const auto b = Find(node.text);
    if (b && b->getter) return Value::Text(b->getter());
    if (node.builtin && node.builtin->maxArgs == 0) return CallBuiltin(node, *node.builtin);
    Fail(kVariableNotFound, "variable not found: " + node.text);
  }

  Value Call(const Node& node) {
    const auto b = Find(node.text);
    if (b && b->function) return CallRegistered(node, *b);
    if (node.builtin) return node.builtin->call ? CallBuiltin(node, *node.builtin) : Choose(node);
    if (b) Fail(kIllegalExpression, node.text + " is not a function");
    Fail(kVariableNotFound, "unknown function: " + node.text);
  }

  static void CheckCount(const Node& node, int minArgs, int maxArgs) {
    const auto given = static_cast<int>(node.operands.size());
    if (maxArgs >= 0 && given > maxArgs)
      Fail(kIllegalExpression, "too many arguments for " + node.text);
    if (given < minArgs) Fail(kOmittedParameters, "missing arguments for " + node.text);
  }

  Value CallRegistered(const Node& node, const Binding& b) {
    CheckCount(node, b.minArgs, b.maxArgs);
    std::vector<std::string> args;
    for (const auto& operand : node.operands) args.push_back(operand ? ToText(Eval(*operand)) : "");
    const auto wanted = static_cast<std::size_t>(std::max(b.minArgs, b.maxArgs));
    if (args.size() < wanted) args.resize(wanted);
    return Value::Text(b.function(args));
  }

  Value CallBuiltin(const Node& node, const Builtin& builtin) {
    CheckCount(node, builtin.minArgs, builtin.maxArgs);
    for (std::size_t i = 0; i < static_cast<std::size_t>(builtin.minArgs); ++i)
      if (!node.operands[i]) Fail(kOmittedParameters, "missing arguments for " + node.text);
    std::vector<std::optional<Value>> values(node.operands.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      if (node.operands[i]) values[i] = Eval(*node.operands[i]);
    return builtin.call(Args(values));
  }

  // CHOOSE(condition), CHOOSE(condition, true value, false value) or CHOOSE(index, values...):
  // three arguments are the condition form when the first is a comparison or Boolean operation.
  // Only the value returned is evaluated.
  Value Choose(const Node& node) {
    CheckCount(node, 1, kAnyCount);
    const auto& args = node.operands;
    if (args.size() == 2 || !args[0]) Fail(kOmittedParameters, "missing arguments for CHOOSE");
    if (args.size() == 1) return Value::Truth(IsTrue(Eval(*args[0])));
    std::size_t chosen;
    if (args.size() == 3 && IsLogical(*args[0])) {
      chosen = IsTrue(Eval(*args[0])) ? 1 : 2;
    } else {
      // An index out of range picks the last value.
      const long long index = ToWhole(ToNumber(Eval(*args[0])));
      const auto last = static_cast<long long>(args.size() - 1);
      chosen = static_cast<std::size_t>(index >= 1 && index <= last ? index : last);
    }
    if (!args[chosen]) Fail(kOmittedParameters, "missing arguments for CHOOSE");
    Value v = Eval(*args[chosen]);
    return node.textResult ? Value::Text(ToText(v)) : v;
  }
};

Evaluator::Evaluator() : impl_(std::make_unique<Impl>()) {}
Evaluator::~Evaluator() = default;

void Evaluator::BindVariable(std::string_view name, Getter getter) {
  auto b = std::make_shared<Binding>();
  b->getter = getter ? std::move(getter) : Getter([] { return std::string(); });
  impl_->bindings[Key(name)] = std::move(b);
}

void Evaluator::BindVariable(std::string_view name, const std::string* variable) {
  BindVariable(name, Getter([variable] { return variable ? *variable : std::string(); }));
}

void Evaluator::BindFunction(std::string_view name, int minArgs, int maxArgs, Function function) {
  auto b = std::make_shared<Binding>();
  b->function =
      function ? std::move(function) : Function([](const auto&) { return std::string(); });
  b->minArgs = std::max(minArgs, 0);
  b->maxArgs = maxArgs;
  impl_->bindings[Key(name)] = std::move(b);
}

void Evaluator::Unbind(std::string_view name) { impl_->bindings.erase(Key(name)); }

std::size_t Evaluator::CachedTexts() const { return impl_->cache.size(); }

Result Evaluator::Check(std::string_view expression) {
  Result result;
  Guarded(result, [&] {
    const auto program = impl_->Compile(expression);
    if (!program->root) throw program->error;
    impl_->Resolve(*program->root);
    result.ok = true;
  });
  return result;
}

Result Evaluator::Evaluate(std::string_view expression) {
  Result result;
  if (impl_->active >= kMaxReentry) {
    result.code = kIllegalExpression;
    result.reason = "expressions evaluated inside each other too deeply";
    return result;
  }
  ++impl_->active;
  Guarded(result, [&] {
    const auto program = impl_->Compile(expression);
    // Stroke playback tries every key token ("ENTER", "DOWNKEY:2") as an expression first, so
    // the common failures are answered without unwinding the stack.
    if (!program->root || impl_->IsUnknownName(*program->root)) {
      const Failure f = program->root ? Failure{kVariableNotFound, "variable not found: " + program->root->text}
                                      : program->error;
      result.code = f.code;
      result.reason = f.reason;
      return;
    }
    result.value = ToText(impl_->Eval(*program->root));
    result.ok = true;
  });
  --impl_->active;
  if (!result.ok) result.value.clear();
  return result;
}

}  // namespace kwimp::expr
