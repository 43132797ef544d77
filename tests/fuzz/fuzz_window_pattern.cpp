// Any pattern of the Editor file's width, over any title, either is refused with a reason or
// matches in bounded time (the fuzzer's timeout catches one that does not) and gives groups
// that are parts of the title.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "playback/tracking/window_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string_view pattern = input.substr(0, cut == std::string_view::npos ? 255 : std::min<std::size_t>(cut, 255));
  const std::string_view title = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  std::string error;
  const auto compiled = kwimp::playback::WindowPattern::Compile(pattern, error);
  if (!compiled) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (const auto groups = compiled->Match(title))
    for (const auto& [name, value] : *groups)
      if (name.empty() || title.find(value) == std::string_view::npos) __builtin_trap();
  return 0;
}
