// Any text expands to at most 4095 characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/text.h"
#include "playback/stroke/expand_braces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  kwimp::fuzz::FuzzEvaluator evaluator;
  const std::string out = kwimp::stroke::ExpandBraces(input, evaluator.AsFunction());
  if (kwimp::text::CharCount(out) > kwimp::stroke::kExpandedWidth) __builtin_trap();
  return 0;
}
