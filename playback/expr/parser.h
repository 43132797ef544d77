#pragma once
// Builds the syntax tree of an expression with the runtime's precedence, from loosest to
// tightest: OR XOR, AND, prefix NOT ~, comparisons, &, + -, * / %, ^, prefix - +, calls.
// Throws Failure (1010) on a syntax error or nesting deeper than kMaxNesting.
#include <memory>
#include <string_view>

#include "playback/expr/syntax_tree.h"

namespace kwimp::expr {

// Deep enough for any hand-written expression; shallow enough that walking the tree recursively
// stays far from the stack's end.
inline constexpr int kMaxNesting = 400;
// Longer texts are refused before they are read.
inline constexpr std::size_t kMaxExpressionBytes = 65535;

std::unique_ptr<Node> Parse(std::string_view expression);

}  // namespace kwimp::expr
