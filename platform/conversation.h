#pragma once
// Local conversations between processes of the same user: a named service that accepts a fixed
// set of short command texts and acknowledges each one it accepts. The instance hand-over and
// the IDE probe use it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::conversation {

// Longest command text a service reads; anything longer is ignored unread.
inline constexpr std::size_t kMaxCommand = 255;

// How long a sender waits for the service to acknowledge its command.
inline constexpr std::chrono::milliseconds kAcknowledgementWait{5000};

class Service {
 public:
  virtual ~Service() = default;
};

// The right to offer one name. Of processes that claim a name at the same instant exactly one
// gets it; it is theirs until the claim is destroyed or the process ends.
class Claim {
 public:
  virtual ~Claim() = default;
};

struct Claimed {
  std::unique_ptr<Claim> claim;  // null when not claimed
  bool busy = false;             // another process holds the name; otherwise it cannot be set up
};

Claimed ClaimName(std::string_view name);

// Called on a worker thread with a command that matched one of the accepted texts exactly; the
// sender is acknowledged once it returns.
using CommandHandler = std::function<void(const std::string& command)>;

// Offers the name of `claim`, a claim of this process, until the returned object is destroyed;
// null when the service cannot be set up. Only peers of the same user are heard; other texts,
// oversized or malformed messages are ignored and not acknowledged.
std::unique_ptr<Service> Offer(std::unique_ptr<Claim> claim, std::vector<std::string> accepted,
                               CommandHandler onCommand);

// Claims `name` and offers it; null when another process holds the name or the service cannot
// be set up.
std::unique_ptr<Service> Offer(std::string_view name, std::vector<std::string> accepted,
                               CommandHandler onCommand);

enum class Delivery {
  kNoService,         // no process offers the name
  kAcknowledged,      // the service accepted the command
  kNotAcknowledged,   // it did not accept it, was too busy to hear it, or did not answer in time
};

// Connects to `name`, sends `command` and waits up to `wait` for the acknowledgement.
Delivery Send(std::string_view name, std::string_view command,
              std::chrono::milliseconds wait = kAcknowledgementWait);

// True when some process offers `name`.
bool IsOffered(std::string_view name);

// What sets apart the desktops of one machine, for names that must be one per desktop: the user
// and the X display on POSIX systems, the user and the logon session on Windows.
std::string DesktopScope();

}  // namespace kwimp::conversation
