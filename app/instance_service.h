#pragma once
// One running instance per program file and desktop: a later start hands over with "INFRONT".
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/conversation.h"

namespace kwimp::app {

inline constexpr char kInFront[] = "INFRONT";

// The service name: a fingerprint of the program file's whole path in upper case and of the
// desktop (user and display, or user and session), so that each copy of the program on each
// desktop has its own.
std::string InstanceServiceName(std::string_view programPath);

enum class HandOver {
  kRunHere,     // no other instance: this start runs
  kHandedOver,  // the running instance acknowledged "INFRONT"
  kNoAnswer,    // an instance holds the name but did not acknowledge in time
};

// How long a start waits for an instance that holds the name to acknowledge: it may still be
// opening its files, waiting for a library build on the way.
inline constexpr std::chrono::seconds kStartingInstanceWait{20};

// Start-up step 6. Of starts at the same instant exactly one runs: it claims the service name and,
// when `keepClaim`, keeps it for the service its main window offers (a start that shows only the
// Options window offers none and keeps nothing). The others ask the instance that holds it to
// come to the front.
HandOver ClaimOrHandOver(std::string_view programPath, bool keepClaim,
                         std::chrono::milliseconds wait = kStartingInstanceWait);

// Offers the service under the claim this start kept, or a fresh one; `onInFront` runs on a
// worker thread for each "INFRONT" received. Null when another process holds the name.
std::unique_ptr<conversation::Service> OfferInstanceService(std::string_view programPath,
                                                            std::function<void()> onInFront);

}  // namespace kwimp::app
