#include "app/instance_service.h"

#include "platform/text.h"

namespace kwimp::app {

std::string InstanceServiceName(std::string_view programPath) {
  return text::Cut(text::Upper(programPath), kServiceNameWidth);
}

bool HandOverToRunningInstance(std::string_view programPath) {
  return conversation::Send(InstanceServiceName(programPath), kInFront);
}

std::unique_ptr<conversation::Service> OfferInstanceService(std::string_view programPath,
                                                            std::function<void()> onInFront) {
  return conversation::Offer(InstanceServiceName(programPath), {kInFront},
                             [onInFront = std::move(onInFront)](const std::string&) { onInFront(); });
}

}  // namespace kwimp::app
