#include "app/instance_service.h"

#include <thread>

#include "platform/text.h"

namespace kwimp::app {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

// The claim that start-up step 6 won, until the main window offers the service under it.
std::unique_ptr<conversation::Claim>& KeptClaim() {
  static std::unique_ptr<conversation::Claim> claim;
  return claim;
}

}  // namespace

std::string InstanceServiceName(std::string_view programPath) {
  return "KWIMP " + text::Fingerprint(text::Upper(programPath) + '\n' + conversation::DesktopScope());
}

HandOver ClaimOrHandOver(std::string_view programPath, bool keepClaim, std::chrono::milliseconds wait) {
  const std::string name = InstanceServiceName(programPath);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (conversation::Send(name, kInFront) == conversation::Delivery::kAcknowledged) return HandOver::kHandedOver;
    auto claimed = conversation::ClaimName(name);
    if (claimed.claim && keepClaim) KeptClaim() = std::move(claimed.claim);
    // Where no service can be set up, no other instance can be found either.
    if (!claimed.busy) return HandOver::kRunHere;
    // The holder is still starting, or it turned this sender away among a crowd of callers.
    if (std::chrono::steady_clock::now() >= deadline) return HandOver::kNoAnswer;
    std::this_thread::sleep_for(kRetryPause);
  }
}

std::unique_ptr<conversation::Service> OfferInstanceService(std::string_view programPath,
                                                            std::function<void()> onInFront) {
  auto claim = std::move(KeptClaim());
  if (!claim) claim = conversation::ClaimName(InstanceServiceName(programPath)).claim;
  return conversation::Offer(std::move(claim), {kInFront},
                             [onInFront = std::move(onInFront)](const std::string&) { onInFront(); });
}

}  // namespace kwimp::app
