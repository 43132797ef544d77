#pragma once
// One running instance per program file: a later start hands over with "INFRONT".
#include <memory>
#include <string>
#include <string_view>

#include "platform/conversation.h"

namespace kwimp::app {

inline constexpr char kInFront[] = "INFRONT";
inline constexpr std::size_t kServiceNameWidth = 79;

// The service name: the program file's full path in upper case, cut to 79 characters.
std::string InstanceServiceName(std::string_view programPath);

// Asks the instance running from the same program file to come to the front.
bool HandOverToRunningInstance(std::string_view programPath);

// Offers the service; `onInFront` runs on a worker thread for each "INFRONT" received.
std::unique_ptr<conversation::Service> OfferInstanceService(std::string_view programPath,
                                                            std::function<void()> onInFront);

}  // namespace kwimp::app
