#include <windows.h>

#include "platform/memory.h"

namespace kwimp::memory {

std::int64_t AvailableBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<std::int64_t>(status.ullAvailPhys);
}

}  // namespace kwimp::memory
