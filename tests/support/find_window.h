#pragma once
// Waiting for a program's window to show, by its title.
#include <chrono>
#include <functional>
#include <string>

#include "platform/window_system.h"

namespace kwimp::testing {

// The last top-level window whose title `title` accepts, once there is one; kNoWindow when none
// came within `timeout`.
window_system::WindowHandle FindWindow(const window_system::WindowSystem& windows,
                                       const std::function<bool(const std::string&)>& title,
                                       std::chrono::milliseconds timeout);

}  // namespace kwimp::testing
