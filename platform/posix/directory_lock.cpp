#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/directory_lock.h"

namespace kwimp::directory_lock {
namespace {

constexpr std::size_t kMostKept = 64 * 1024;  // bytes of holder lines

// Closing the descriptor gives the flock back, also when the process is killed.
class FileLock final : public Lock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override {
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// Every taker adds "<pid> <holder>" to the lock file before it locks, so a refused taker
// always finds the holder's line; the last line of a process counts.
std::map<long, std::string> Roles(int fd) {
  constexpr off_t kMostRead = static_cast<off_t>(kMostKept) * 2;
  struct stat st {};
  const off_t start = fstat(fd, &st) == 0 && st.st_size > kMostRead ? st.st_size - kMostRead : 0;
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (static_cast<off_t>(text.size()) < kMostRead &&
         (n = pread(fd, buffer, sizeof buffer, start + static_cast<off_t>(text.size()))) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  if (start > 0) text.erase(0, text.find('\n') + 1);  // begins inside a line
  std::map<long, std::string> roles;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    char* end = nullptr;
    const long pid = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() && *end == ' ' && end[1]) roles[pid] = end + 1;
  }
  return roles;
}

// The processes that hold a flock on the file, from the kernel's table of locks.
std::vector<long> Lockers(int fd) {
  struct stat st {};
  std::vector<long> pids;
  if (fstat(fd, &st) != 0) return pids;
  std::ifstream table("/proc/locks");
  std::string line;
  while (std::getline(table, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952924 0 EOF"
    std::istringstream fields(line);
    std::string number, kind, advisory, access, file;
    long pid = 0;
    if (!(fields >> number >> kind >> advisory >> access >> pid >> file) || kind != "FLOCK") continue;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &inode) == 3 && inode == st.st_ino &&
        deviceMajor == major(st.st_dev) && deviceMinor == minor(st.st_dev) && pid != getpid() &&
        std::find(pids.begin(), pids.end(), pid) == pids.end())
      pids.push_back(pid);
  }
  return pids;
}

// "" when no process holds a lock on the file any more.
std::string Holders(int fd) {
  const auto roles = Roles(fd);
  std::string out;
  for (long pid : Lockers(fd)) {
    const auto role = roles.find(pid);
    out += (out.empty() ? "" : ", ") + (role == roles.end() ? std::string("a process") : role->second) + " (pid " +
           std::to_string(pid) + ")";
  }
  return out;
}

std::string Absolute(const std::filesystem::path& directory) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(directory, ec);
  return (ec ? directory : absolute).lexically_normal().string();
}

}  // namespace

Result TryTake(const std::filesystem::path& directory, Mode mode, std::string_view holder) {
  const std::filesystem::path path = (directory.empty() ? std::filesystem::path(".") : directory) / kFileName;
  // O_APPEND: takers add their lines side by side without overwriting each other's.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int error = fd < 0 ? errno : 0;
  // Another user's lock file that we may read locks as well: flock asks for no write access.
  if (fd < 0 && error == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing folder holds no files to guard, and on a read-only file system no one replaces
    // them; anywhere else a lock we cannot hold would let a builder replace files under us.
    if (mode == Mode::kShared && (error == ENOENT || error == EROFS)) return {std::make_unique<FileLock>(-1), false, {}};
    std::error_code ec;
    const char* doing = std::filesystem::exists(path, ec) ? ": cannot open the lock file: " : ": cannot make the lock file: ";
    return {nullptr, false, path.string() + doing + std::strerror(error)};
  }
  std::string line = std::to_string(getpid()) + " ";
  for (char c : holder) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  (void)!write(fd, line.data(), line.size());  // fails on a file we may only read: we go unnamed
  const int operation = (mode == Mode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  std::string holders;
  // A holder that is gone by the time it is looked up has just given the lock back.
  for (int attempt = 0; attempt < 3 && flock(fd, operation) != 0; ++attempt) {
    const int lockError = errno;
    if (lockError == EWOULDBLOCK && (holders = Holders(fd)).empty() && attempt < 2) continue;
    Result refused{nullptr, lockError == EWOULDBLOCK, {}};
    refused.why = refused.busy ? Absolute(directory) + " is in use by " + (holders.empty() ? "another process" : holders)
                               : path.string() + ": cannot lock: " + std::strerror(lockError);
    close(fd);
    return refused;
  }
  // The lines only grow; alone with the file, an exclusive taker starts it afresh now and then.
  struct stat st {};
  if (mode == Mode::kExclusive && fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kMostKept) &&
      ftruncate(fd, 0) == 0)
    (void)!write(fd, line.data(), line.size());
  return {std::make_unique<FileLock>(fd), false, {}};
}

}  // namespace kwimp::directory_lock
