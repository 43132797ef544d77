#pragma once
// How stroke expansion evaluates the text of a brace token. Taking the evaluation as a function
// keeps expansion apart from the evaluator's internals and lets tests script the answers.
#include <functional>
#include <string_view>

#include "playback/expr/evaluator.h"

namespace kwimp::stroke {

using Evaluate = std::function<expr::Result(std::string_view expression)>;

}  // namespace kwimp::stroke
