#pragma once
// Every input event this program injects carries this tag in dwExtraInfo, so a hook or a test
// can tell our keys from the user's.
#include <cstdint>

namespace kwimp::win32 {

inline constexpr std::uintptr_t kInjectedInputTag = 0x4B57494D;  // "KWIM"

}  // namespace kwimp::win32
