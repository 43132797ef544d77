#include "platform/file_read.h"

namespace kwimp::files {

std::string LargerThan(std::size_t maxBytes) {
  constexpr std::size_t kMiB = 1024 * 1024;
  if (maxBytes >= kMiB && maxBytes % kMiB == 0) return "is larger than " + std::to_string(maxBytes / kMiB) + " MB";
  return "is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace kwimp::files
