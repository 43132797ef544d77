#pragma once
// How much physical memory the system has available, as the MEMORY function reports it.
#include <cstdint>

namespace kwimp::memory {

// Bytes; 0 where the system does not say.
std::int64_t AvailableBytes();

}  // namespace kwimp::memory
