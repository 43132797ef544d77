#include "playback/expr/parser.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "playback/expr/builtins.h"
#include "playback/expr/failure.h"
#include "playback/expr/lexer.h"

namespace kwimp::expr {
namespace {

// Binding strength of the infix operators; 0 for anything that is not one. Prefix NOT sits
// between AND and the comparisons, prefix minus above the power operator.
enum Level : int {
  kNone = 0,
  kOrLevel,
  kAndLevel,
  kCompareLevel,
  kConcatLevel,
  kSumLevel,
  kProductLevel,
  kPowerLevel
};

struct Infix {
  Op op;
  int level;
};

Infix InfixOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::kOr: return {Op::kOr, kOrLevel};
    case TokenKind::kXor: return {Op::kXor, kOrLevel};
    case TokenKind::kAnd: return {Op::kAnd, kAndLevel};
    case TokenKind::kEqual: return {Op::kEqual, kCompareLevel};
    case TokenKind::kNotEqual: return {Op::kNotEqual, kCompareLevel};
    case TokenKind::kLess: return {Op::kLess, kCompareLevel};
    case TokenKind::kLessEqual: return {Op::kLessEqual, kCompareLevel};
    case TokenKind::kGreater: return {Op::kGreater, kCompareLevel};
    case TokenKind::kGreaterEqual: return {Op::kGreaterEqual, kCompareLevel};
    case TokenKind::kAmpersand: return {Op::kConcat, kConcatLevel};
    case TokenKind::kPlus: return {Op::kAdd, kSumLevel};
    case TokenKind::kMinus: return {Op::kSubtract, kSumLevel};
    case TokenKind::kStar: return {Op::kMultiply, kProductLevel};
    case TokenKind::kSlash: return {Op::kDivide, kProductLevel};
    case TokenKind::kPercent: return {Op::kRemainder, kProductLevel};
    case TokenKind::kCaret: return {Op::kPower, kPowerLevel};
    default: return {Op::kNumber, kNone};
  }
}

// After an operand, NOT = / NOT < / NOT > are the word forms of <>, >= and <=.
Op NegatedComparison(TokenKind kind) {
  switch (kind) {
    case TokenKind::kEqual: return Op::kNotEqual;
    case TokenKind::kLess: return Op::kGreaterEqual;
    case TokenKind::kGreater: return Op::kLessEqual;
    default: return Op::kNumber;
  }
}

// The kind of value a node gives, as far as the text shows it; CHOOSE needs it for its result.
bool GivesText(const Node& node) {
  switch (node.op) {
    case Op::kText:
    case Op::kConcat: return true;
    case Op::kName:  // a variable, unless it is a bare TODAY, CLOCK or MEMORY
      return node.builtin && node.builtin->maxArgs == 0 ? node.builtin->textResult : true;
    case Op::kCall:
      if (!node.builtin) return true;
      return node.builtin->call ? node.builtin->textResult : node.textResult;
    default: return false;
  }
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::unique_ptr<Node> Run() {
    auto root = Expression(kOrLevel, 0);
    if (Peek().kind != TokenKind::kEnd) Unexpected();
    return root;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    return tokens_[std::min(next_ + ahead, tokens_.size() - 1)];
  }
  const Token& Take() {
    const Token& t = tokens_[next_];
    if (next_ + 1 < tokens_.size()) ++next_;
    return t;
  }

  [[noreturn]] void Unexpected() const {
    const Token& t = Peek();
    Fail(kIllegalExpression,
         "illegal expression at " + std::to_string(t.position) + ": unexpected " + Describe(t));
  }

  static void CheckNesting(int depth) {
    if (depth > kMaxNesting) Fail(kIllegalExpression, "illegal expression: nested too deeply");
  }

  static std::unique_ptr<Node> Make(Op op, std::vector<std::unique_ptr<Node>> operands) {
    auto node = std::make_unique<Node>();
    node->op = op;
    for (const auto& o : operands)
      if (o) node->height = std::max(node->height, o->height + 1);
    CheckNesting(node->height);
    node->operands = std::move(operands);
    return node;
  }

  static std::unique_ptr<Node> Unary(Op op, std::unique_ptr<Node> operand) {
    std::vector<std::unique_ptr<Node>> operands;
    operands.push_back(std::move(operand));
    return Make(op, std::move(operands));
  }

  static std::unique_ptr<Node> Binary(Op op, std::unique_ptr<Node> left,
                                      std::unique_ptr<Node> right) {
    std::vector<std::unique_ptr<Node>> operands;
    operands.push_back(std::move(left));
    operands.push_back(std::move(right));
    return Make(op, std::move(operands));
  }

  // Operators of `minLevel` and tighter, each level from left to right.
  std::unique_ptr<Node> Expression(int minLevel, int depth) {
    CheckNesting(depth);
    auto left = Operand(depth + 1);
    while (true) {
      Infix infix = InfixOf(Peek().kind);
      std::size_t width = 1;
      if (Peek().kind == TokenKind::kNot) {
        infix = {NegatedComparison(Peek(1).kind), kCompareLevel};
        if (infix.op == Op::kNumber) Unexpected();
        width = 2;
      }
      if (infix.level == kNone || infix.level < minLevel) return left;
      for (std::size_t k = 0; k < width; ++k) Take();
      auto right = Expression(infix.level + 1, depth + 1);
      left = Binary(infix.op, std::move(left), std::move(right));
    }
  }

  std::unique_ptr<Node> Operand(int depth) {
    CheckNesting(depth);
    switch (Peek().kind) {
      case TokenKind::kNot:
      case TokenKind::kTilde:
        // NOT covers the whole comparison after it: NOT 1 = 2 is NOT (1 = 2).
        Take();
        return Unary(Op::kNot, Expression(kCompareLevel, depth + 1));
      case TokenKind::kMinus: Take(); return Unary(Op::kNegate, Operand(depth + 1));
      case TokenKind::kPlus: Take(); return Operand(depth + 1);
      default: return Primary(depth);
    }
  }

  std::unique_ptr<Node> Primary(int depth) {
    const Token& t = Peek();
    switch (t.kind) {
      case TokenKind::kNumber: {
        auto node = Make(Op::kNumber, {});
        node->number = Take().number;
        return node;
      }
      case TokenKind::kText:
      case TokenKind::kPicture: {
        auto node = Make(Op::kText, {});
        node->text = Take().text;
        return node;
      }
      case TokenKind::kName: return Peek(1).kind == TokenKind::kOpen ? Call(depth) : Name();
      case TokenKind::kOpen: {
        Take();
        auto inner = Expression(kOrLevel, depth + 1);
        if (Peek().kind != TokenKind::kClose) Unexpected();
        Take();
        return inner;
      }
      default: Unexpected();
    }
  }

  std::unique_ptr<Node> Name() {
    auto node = Make(Op::kName, {});
    node->text = Take().text;
    node->builtin = FindBuiltin(node->text);
    return node;
  }

  std::unique_ptr<Node> Call(int depth) {
    std::string name = Take().text;
    Take();  // (
    std::vector<std::unique_ptr<Node>> arguments;
    if (Peek().kind != TokenKind::kClose) {
      while (true) {
        const auto k = Peek().kind;
        arguments.push_back(k == TokenKind::kComma || k == TokenKind::kClose
                                ? nullptr
                                : Expression(kOrLevel, depth + 1));
        if (Peek().kind == TokenKind::kClose) break;
        if (Peek().kind != TokenKind::kComma) Unexpected();
        Take();
      }
    }
    Take();  // )
    auto node = Make(Op::kCall, std::move(arguments));
    node->text = std::move(name);
    node->builtin = FindBuiltin(node->text);
    node->textResult =
        std::any_of(node->operands.begin() + (node->operands.empty() ? 0 : 1), node->operands.end(),
                    [](const auto& o) { return o && GivesText(*o); });
    return node;
  }

  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

}  // namespace

bool IsLogical(const Node& node) {
  switch (node.op) {
    case Op::kEqual:
    case Op::kNotEqual:
    case Op::kLess:
    case Op::kLessEqual:
    case Op::kGreater:
    case Op::kGreaterEqual:
    case Op::kNot:
    case Op::kAnd:
    case Op::kOr:
    case Op::kXor: return true;
    default: return false;
  }
}

std::unique_ptr<Node> Parse(std::string_view expression) {
  if (expression.size() > kMaxExpressionBytes)
    Fail(kIllegalExpression,
         "illegal expression: longer than " + std::to_string(kMaxExpressionBytes) + " characters");
  return Parser(Tokenize(expression)).Run();
}

}  // namespace kwimp::expr
