// Local conversations as Unix-domain sockets in a folder that only this user can enter.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/conversation.h"

namespace kwimp::conversation {
namespace {

constexpr int kReadTimeoutMs = 1000;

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

// Reads one message up to end of stream; nullopt when it is too long or too slow.
std::optional<std::string> ReadMessage(int fd) {
  std::string message;
  char buffer[kMaxCommand + 1];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kReadTimeoutMs) <= 0) return std::nullopt;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) return message;
    message.append(buffer, static_cast<std::size_t>(n));
    if (message.size() > kMaxCommand) return std::nullopt;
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
  void Serve() {
    while (true) {
      pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::optional<std::string> message;
      if (PeerIsSameUser(fd)) message = ReadMessage(fd);
      close(fd);
      if (message && std::find(accepted_.begin(), accepted_.end(), *message) != accepted_.end())
        onCommand_(*message);
    }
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
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
