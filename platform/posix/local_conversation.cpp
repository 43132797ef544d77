// Local conversations as Unix-domain sockets in a folder that only this user can enter.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/conversation.h"

namespace kwimp::conversation {
namespace {

constexpr int kReadTimeoutMs = 1000;  // each caller's time to say its command and hang up
constexpr std::size_t kMaxCallers = 64;  // heard at once; more are turned away until one ends

// The folder must be ours and closed to others, or a stranger could pose as a service.
bool IsPrivateDirectory(const std::string& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    if (mkdir(dir.c_str(), 0700) != 0 || lstat(dir.c_str(), &st) != 0) return false;
  }
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::optional<std::string> ServiceDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::string dir = std::string(runtime) + "/kwimp";
    if (IsPrivateDirectory(dir)) return dir;
  }
  const std::string dir = "/tmp/kwimp-" + std::to_string(getuid());
  if (IsPrivateDirectory(dir)) return dir;
  return std::nullopt;
}

// A readable, bounded file name: the name's safe characters and a hash of the whole name.
std::string SocketFileName(std::string_view name) {
  std::uint64_t hash = 1469598103934665603ull;
  std::string readable;
  for (unsigned char c : name) {
    hash = (hash ^ c) * 1099511628211ull;
    if (readable.size() < 40) readable += std::isalnum(c) || c == '.' || c == '-' ? char(c) : '_';
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return readable + "-" + hex;
}

std::optional<sockaddr_un> SocketAddress(std::string_view name) {
  const auto dir = ServiceDirectory();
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
  SocketService(int listenFd, std::string path, std::vector<std::string> accepted,
                CommandHandler onCommand)
      : listenFd_(listenFd), path_(std::move(path)), accepted_(std::move(accepted)),
        onCommand_(std::move(onCommand)) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
    worker_ = std::thread([this] { Serve(); });
  }

  ~SocketService() override {
    if (stopPipe_[1] >= 0) (void)!write(stopPipe_[1], "x", 1);
    worker_.join();
    close(listenFd_);
    unlink(path_.c_str());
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
        if (heard == Heard::kMore && now < c.deadline) {
          waiting.push_back(std::move(c));
          continue;
        }
        close(c.fd);
        if (heard == Heard::kDone && std::find(accepted_.begin(), accepted_.end(), c.message) != accepted_.end())
          onCommand_(c.message);
      }
      callers = std::move(waiting);
      if (fds[0].revents) AcceptAll(callers);
    }
    for (const auto& c : callers) close(c.fd);
  }

  void AcceptAll(std::vector<Caller>& callers) {
    for (;;) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) return;
      if (!PeerIsSameUser(fd) || callers.size() >= kMaxCallers) {
        close(fd);
        continue;
      }
      callers.push_back({fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs), {}});
    }
  }

  static int MillisToFirstDeadline(const std::vector<Caller>& callers) {
    if (callers.empty()) return -1;
    auto first = callers.front().deadline;
    for (const auto& c : callers) first = std::min(first, c.deadline);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
  }

  int listenFd_;
  std::string path_;
  std::vector<std::string> accepted_;
  CommandHandler onCommand_;
  int stopPipe_[2] = {-1, -1};
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Service> Offer(std::string_view name, std::vector<std::string> accepted,
                               CommandHandler onCommand) {
  const auto addr = SocketAddress(name);
  if (!addr) return nullptr;
  // Binding over a live socket would steal the name; only a dead one is cleared away.
  if (IsOffered(name)) return nullptr;
  unlink(addr->sun_path);
  // Not blocking, so the service can take every waiting caller in one go.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0 ||
      listen(fd, 8) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<SocketService>(fd, addr->sun_path, std::move(accepted),
                                         std::move(onCommand));
}

bool Send(std::string_view name, std::string_view command) {
  const int fd = Connect(name);
  if (fd < 0) return false;
  std::size_t sent = 0;
  while (sent < command.size()) {
    const ssize_t n = ::send(fd, command.data() + sent, command.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  close(fd);
  return sent == command.size();
}

bool IsOffered(std::string_view name) {
  const int fd = Connect(name);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace kwimp::conversation
