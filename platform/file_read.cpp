#include "platform/file_read.h"

#include <cerrno>
#include <cstring>

namespace kwimp::files {

std::string LargerThan(std::size_t maxBytes) {
  constexpr std::size_t kMiB = 1024 * 1024;
  if (maxBytes >= kMiB && maxBytes % kMiB == 0) return "is larger than " + std::to_string(maxBytes / kMiB) + " MB";
  return "is larger than " + std::to_string(maxBytes) + " bytes";
}

ReadResult ReadChunks(const std::function<long long(char* buffer, std::size_t size)>& read, std::size_t maxBytes,
                      std::size_t expected) {
  if (expected > maxBytes) return {std::nullopt, LargerThan(maxBytes)};
  std::string content;
  content.reserve(expected);
  char buffer[65536];
  for (;;) {
    const long long n = read(buffer, sizeof buffer);
    if (n < 0) return {std::nullopt, std::strerror(errno)};
    if (n == 0) return {std::move(content), {}};
    if (content.size() + static_cast<std::size_t>(n) > maxBytes) return {std::nullopt, LargerThan(maxBytes)};
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace kwimp::files
