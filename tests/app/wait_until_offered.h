#pragma once
// Waits for a started program to offer its instance service.
#include <chrono>
#include <string>
#include <thread>

#include "app/instance_service.h"
#include "platform/conversation.h"

namespace kwimp::app {

inline bool WaitUntilOffered(const std::string& program, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (conversation::IsOffered(InstanceServiceName(program))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace kwimp::app
