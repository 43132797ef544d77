#pragma once
// Local conversations between processes of the same user: a named service that accepts a fixed
// set of short command texts. The instance hand-over and the IDE probe use it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::conversation {

// Longest command text a service reads; anything longer is ignored unread.
inline constexpr std::size_t kMaxCommand = 255;

class Service {
 public:
  virtual ~Service() = default;
};

// Called on a worker thread with a command that matched one of the accepted texts exactly.
using CommandHandler = std::function<void(const std::string& command)>;

// Offers the service `name` until the returned object is destroyed. Returns null when the name
// is already offered by a live process or the service cannot be set up. Only peers of the same
// user are heard; other texts, oversized or malformed messages are ignored.
std::unique_ptr<Service> Offer(std::string_view name, std::vector<std::string> accepted,
                               CommandHandler onCommand);

// Connects to `name` and sends `command`; false when no process offers the service.
bool Send(std::string_view name, std::string_view command);

// True when some process offers `name`.
bool IsOffered(std::string_view name);

}  // namespace kwimp::conversation
