#include <fstream>
#include <sstream>
#include <string>

#include "platform/memory.h"

namespace kwimp::memory {

std::int64_t AvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    std::int64_t kilobytes = 0;
    if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

}  // namespace kwimp::memory
