#pragma once
// An evaluation that knows a fixed set of expression texts and fails on every other one, as the
// evaluator fails on key names such as ENTER.
#include <map>
#include <string>
#include <string_view>

#include "playback/stroke/evaluate.h"

namespace kwimp::stroke::testing {

inline Evaluate ScriptedEvaluation(std::map<std::string, std::string, std::less<>> values) {
  return [values = std::move(values)](std::string_view expression) {
    const auto it = values.find(expression);
    if (it == values.end()) return expr::Result{false, "", "unknown"};
    return expr::Result{true, it->second, ""};
  };
}

}  // namespace kwimp::stroke::testing
