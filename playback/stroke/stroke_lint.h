#pragma once
// Warnings for macro authors: tokens of a stroke text that playback would not take the way
// their author most likely meant. Nothing is evaluated and nothing typed.
#include <string>
#include <string_view>
#include <vector>

#include "playback/stroke/evaluate.h"
#include "playback/stroke/key_table.h"

namespace kwimp::stroke {

struct StrokeWarning {
  int line = 0;    // of the stroke text, from 1
  int column = 0;  // in characters, from 1: the token's "{"
  std::string message;
  bool operator==(const StrokeWarning&) const = default;
};

// Reports a "{" with no "}" after it on its line, a token that is no expression and types as
// it stands (with the evaluator's reason), "{WAIT:x}" that is no pause, and, when `keys` is
// given, key names missing from it and repeat counts that are no number. Without a key table a
// bare name such as "{ENTER}" is not judged. `check` says whether a token's text compiles
// (Evaluator::Check). Lines end in CR LF or CR, as playback splits them.
std::vector<StrokeWarning> LintStrokes(std::string_view strokes, const Evaluate& check, const KeyTable* keys);

}  // namespace kwimp::stroke
