#pragma once
// The compiled form of an expression: a tree that is walked at every evaluation. Names are kept
// upper-cased and looked up when evaluated, so a compiled text stays valid across (re)bindings.
#include <memory>
#include <string>
#include <vector>

namespace kwimp::expr {

struct Builtin;

enum class Op : unsigned char {
  kNumber,
  kText,
  kName,
  kCall,
  kNegate,
  kNot,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kRemainder,
  kPower,
  kConcat,
  kEqual,
  kNotEqual,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kAnd,
  kOr,
  kXor,
};

struct Node {
  Op op = Op::kNumber;
  double number = 0;
  std::string text;  // a literal's text, or the upper-cased name
  // Operands, or call arguments where an empty position (f(1,,3)) is a null entry.
  std::vector<std::unique_ptr<Node>> operands;
  const Builtin* builtin = nullptr;  // the built-in function of that name, if there is one
  bool textResult = false;           // CHOOSE: some value it may return is a string
  int height = 1;                    // levels of nodes below and including this one
};

// A comparison or Boolean operator: an expression whose value is a truth.
bool IsLogical(const Node& node);

}  // namespace kwimp::expr
