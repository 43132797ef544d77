// Any text at all either evaluates or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  kwimp::fuzz::FuzzEvaluator evaluator;
  const kwimp::expr::Result r = evaluator.evaluator().Evaluate(input);
  if (r.ok != r.reason.empty()) __builtin_trap();
  if (!r.ok && !r.value.empty()) __builtin_trap();
  return 0;
}
