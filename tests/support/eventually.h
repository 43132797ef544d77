#pragma once
// Waiting for another process to get somewhere, without a fixed sleep.
#include <chrono>
#include <functional>

namespace kwimp::testing {

// Polls `condition` until it holds or `timeout` passes; returns its last value.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace kwimp::testing
