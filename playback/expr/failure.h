#pragma once
// Why an evaluation failed: the runtime's error number and a short text. Thrown inside the
// evaluator and caught at its boundary, never beyond it.
#include <string>
#include <utility>

#include "playback/expr/evaluator.h"

namespace kwimp::expr {

struct Failure {
  int code = kIllegalExpression;
  std::string reason;
};

[[noreturn]] inline void Fail(int code, std::string reason) {
  throw Failure{code, std::move(reason)};
}

}  // namespace kwimp::expr
