#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kwimp::files {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is not a regular file (a FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
  if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
  return "is not a regular file";
}

ReadResult Failed(std::string why) { return {std::nullopt, std::move(why)}; }

// Reads to the end of an open regular file, refusing more than maxBytes.
ReadResult ReadOpen(int fd, std::size_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failed(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Failed(KindOf(st.st_mode));
  return ReadChunks(
      [fd](char* buffer, std::size_t size) {
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, size)) < 0 && errno == EINTR) {
        }
        return static_cast<long long>(n);
      },
      maxBytes, static_cast<std::size_t>(st.st_size));
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // stat first, so a device is never opened (opening one may have effects); the fstat after the
  // non-blocking open makes sure that the file read is a regular one too.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Failed(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Failed(KindOf(st.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(std::strerror(errno));
  ReadResult result = ReadOpen(fd, maxBytes);
  ::close(fd);
  return result;
}

}  // namespace kwimp::files
