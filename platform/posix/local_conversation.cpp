// Local conversations as Unix-domain sockets in a folder that only this user can enter. A name is
// claimed with a flock on a file beside its socket, so of two processes that offer it at once
// only one binds; an accepted command is answered with an acknowledgement before the hang-up.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/conversation.h"
#include "platform/posix/service_folder.h"
#include "platform/text.h"

namespace kwimp::conversation {
namespace {

constexpr int kReadTimeoutMs = 1000;  // each caller's time to say its command and hang up
// Heard at once; a newcomer beyond them takes the place of the caller that has waited longest,
// since a sender says its command at once and idle callers must not keep it out.
constexpr std::size_t kMaxCallers = 64;
constexpr char kAcknowledgement[] = "OK";

// A readable, bounded file name: the name's safe characters and a fingerprint of the whole name.
std::string SocketFileName(std::string_view name) {
  std::string readable;
  for (unsigned char c : name) {
    if (readable.size() >= 40) break;
    readable += std::isalnum(c) || c == '.' || c == '-' ? char(c) : '_';
  }
  return readable + "-" + text::Fingerprint(name);
}

std::optional<sockaddr_un> SocketAddress(std::string_view name) {
  const auto dir = ServiceFolder();
  if (!dir) return std::nullopt;
  const std::string path = *dir + "/" + SocketFileName(name);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return std::nullopt;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

int Connect(std::string_view name) {
  const auto addr = SocketAddress(name);
  if (!addr) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// The flock is the claim: the kernel gives it to one opener at a time and takes it back when the
// process ends. The file stays, so that every claimer locks the same one.
class SocketClaim final : public Claim {
 public:
  SocketClaim(int fd, std::string socketPath) : fd_(fd), socketPath_(std::move(socketPath)) {}
  ~SocketClaim() override { close(fd_); }
  SocketClaim(const SocketClaim&) = delete;
  SocketClaim& operator=(const SocketClaim&) = delete;

  const std::string& SocketPath() const { return socketPath_; }

 private:
  int fd_;
  std::string socketPath_;
};

// A connection being heard: what it said so far and when it must have finished.
struct Caller {
  int fd;
  std::chrono::steady_clock::time_point deadline;
  std::string message;
};

enum class Heard { kMore, kDone, kDropped };

// Reads what has arrived without waiting; the message ends with the end of the stream.
Heard ReadSome(Caller& caller) {
  char buffer[kMaxCommand + 1];
  for (;;) {
    const ssize_t n = read(caller.fd, buffer, sizeof buffer);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Heard::kMore : Heard::kDropped;
    if (n == 0) return Heard::kDone;
    caller.message.append(buffer, static_cast<std::size_t>(n));
    if (caller.message.size() > kMaxCommand) return Heard::kDropped;
  }
}

class SocketService final : public Service {
 public:
  SocketService(std::unique_ptr<SocketClaim> claim, int listenFd, std::vector<std::string> accepted,
                CommandHandler onCommand)
      : claim_(std::move(claim)), listenFd_(listenFd), accepted_(std::move(accepted)),
        onCommand_(std::move(onCommand)) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
    worker_ = std::thread([this] { Serve(); });
  }

  // The socket goes before the claim, so the next claimer never finds a live one.
  ~SocketService() override {
    if (stopPipe_[1] >= 0) (void)!write(stopPipe_[1], "x", 1);
    worker_.join();
    close(listenFd_);
    unlink(claim_->SocketPath().c_str());
    for (int fd : stopPipe_)
      if (fd >= 0) close(fd);
  }

 private:
  // One thread hears every caller at once, each with its own deadline, so a caller that says
  // nothing holds up no one else; it is dropped when its second is up.
  void Serve() {
    std::vector<Caller> callers;
    for (;;) {
      std::vector<pollfd> fds = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      for (const auto& c : callers) fds.push_back({c.fd, POLLIN, 0});
      if (poll(fds.data(), fds.size(), MillisToFirstDeadline(callers)) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents) break;
      const auto now = std::chrono::steady_clock::now();
      std::vector<Caller> waiting;
      for (std::size_t i = 0; i < callers.size(); ++i) {
        Caller& c = callers[i];
        const Heard heard = fds[i + 2].revents ? ReadSome(c) : Heard::kMore;
        if (heard == Heard::kMore && now < c.deadline)
          waiting.push_back(std::move(c));
        else
          Answer(c, heard);
      }
      callers = std::move(waiting);
      if (fds[0].revents) AcceptAll(callers);
    }
    for (const auto& c : callers) close(c.fd);
  }

  // Runs an accepted command, acknowledges it and hangs up; anything else is hung up on.
  void Answer(Caller& caller, Heard heard) {
    if (heard == Heard::kDone && std::find(accepted_.begin(), accepted_.end(), caller.message) != accepted_.end()) {
      onCommand_(caller.message);
      // A fresh socket's buffer always has room for these two bytes.
      (void)!::send(caller.fd, kAcknowledgement, sizeof kAcknowledgement - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(caller.fd);
  }

  void AcceptAll(std::vector<Caller>& callers) {
    for (;;) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) return;
      if (!PeerIsSameUser(fd)) {
        close(fd);
        continue;
      }
      Caller caller{fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs), {}};
      // A sender has usually said all by the time it is taken in.
      if (const Heard heard = ReadSome(caller); heard != Heard::kMore) {
        Answer(caller, heard);
        continue;
      }
      if (callers.size() >= kMaxCallers) {
        close(callers.front().fd);
        callers.erase(callers.begin());
      }
      callers.push_back(std::move(caller));
    }
  }

  static int MillisToFirstDeadline(const std::vector<Caller>& callers) {
    if (callers.empty()) return -1;
    auto first = callers.front().deadline;
    for (const auto& c : callers) first = std::min(first, c.deadline);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
  }

  std::unique_ptr<SocketClaim> claim_;
  int listenFd_;
  std::vector<std::string> accepted_;
  CommandHandler onCommand_;
  int stopPipe_[2] = {-1, -1};
  std::thread worker_;
};

// Waits until `fd` has something to read or `until` has passed.
bool Readable(int fd, std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
}

// The service's answer up to its hang-up, or as much as came by `until`.
std::string ReadAnswer(int fd, std::chrono::steady_clock::time_point until) {
  std::string answer;
  char buffer[16];
  while (answer.size() < sizeof buffer && Readable(fd, until)) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

}  // namespace

Claimed ClaimName(std::string_view name) {
  const auto addr = SocketAddress(name);
  if (!addr) return {};
  const std::string lockPath = std::string(addr->sun_path) + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return {nullptr, busy};
  }
  return {std::make_unique<SocketClaim>(fd, addr->sun_path), false};
}

std::unique_ptr<Service> Offer(std::unique_ptr<Claim> claim, std::vector<std::string> accepted,
                               CommandHandler onCommand) {
  if (!claim) return nullptr;
  std::unique_ptr<SocketClaim> held(static_cast<SocketClaim*>(claim.release()));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, held->SocketPath().c_str(), held->SocketPath().size() + 1);
  // Under the claim, a socket file left is a dead one.
  unlink(addr.sun_path);
  // Not blocking, so the service can take every waiting caller in one go.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<SocketService>(std::move(held), fd, std::move(accepted), std::move(onCommand));
}

std::unique_ptr<Service> Offer(std::string_view name, std::vector<std::string> accepted,
                               CommandHandler onCommand) {
  return Offer(ClaimName(name).claim, std::move(accepted), std::move(onCommand));
}

Delivery Send(std::string_view name, std::string_view command, std::chrono::milliseconds wait) {
  const int fd = Connect(name);
  if (fd < 0) return Delivery::kNoService;
  const auto until = std::chrono::steady_clock::now() + wait;
  std::size_t sent = 0;
  while (sent < command.size()) {
    const ssize_t n = ::send(fd, command.data() + sent, command.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  const bool acknowledged = sent == command.size() && ReadAnswer(fd, until) == kAcknowledgement;
  close(fd);
  return acknowledged ? Delivery::kAcknowledged : Delivery::kNotAcknowledged;
}

bool IsOffered(std::string_view name) {
  const int fd = Connect(name);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// One X display is one desktop; ":0", ":0.0" and "unix:0" name the same one.
std::string DesktopScope() {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  if (display.rfind("unix:", 0) == 0) display.erase(0, 4);
  if (const auto colon = display.rfind(':'); colon != std::string::npos)
    if (const auto dot = display.find('.', colon); dot != std::string::npos) display.erase(dot);
  return "uid " + std::to_string(getuid()) + " display " + display;
}

}  // namespace kwimp::conversation
