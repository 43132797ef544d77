#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/file_name.h"
#include "platform/file_read.h"

// The C runtime's wide calls, so that a name reaches the system in UTF-16 and a failure keeps
// the same reasons ("No such file or directory") as on POSIX systems.
namespace kwimp::files {
namespace {

std::string KindOf(unsigned short mode) {
  if ((mode & _S_IFMT) == _S_IFDIR) return "is a directory";
  if ((mode & _S_IFMT) == _S_IFCHR) return "is not a regular file (a device)";
  if ((mode & _S_IFMT) == _S_IFIFO) return "is not a regular file (a pipe)";
  return "is not a regular file";
}

ReadResult Failed(std::string why) { return {std::nullopt, std::move(why)}; }

ReadResult ReadOpen(int fd, std::size_t maxBytes) {
  struct _stat64 st {};
  if (_fstat64(fd, &st) != 0) return Failed(std::strerror(errno));
  if ((st.st_mode & _S_IFMT) != _S_IFREG) return Failed(KindOf(st.st_mode));
  const auto read = [fd](char* buffer, std::size_t size) {
    return static_cast<long long>(_read(fd, buffer, static_cast<unsigned>(size)));
  };
  return ReadChunks(read, maxBytes, static_cast<std::size_t>(st.st_size));
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // stat first, so a device ("NUL", "COM1") is never opened.
  const std::wstring name = PathOf(path).wstring();
  struct _stat64 st {};
  if (_wstat64(name.c_str(), &st) != 0) return Failed(std::strerror(errno));
  if ((st.st_mode & _S_IFMT) != _S_IFREG) return Failed(KindOf(st.st_mode));
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return Failed(std::strerror(errno));
  ReadResult result = ReadOpen(fd, maxBytes);
  _close(fd);
  return result;
}

}  // namespace kwimp::files
