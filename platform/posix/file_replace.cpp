#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/file_read.h"
#include "platform/file_replace.h"

namespace kwimp::files {
namespace {

// Root may write any file, so the mode is looked at here: a file whose owner may not write it
// is read-only for its owner and for root, as Windows treats its read-only files.
bool ReadOnly(const std::string& path, const struct stat& st) {
  const uid_t me = geteuid();
  if (me == 0 || me == st.st_uid) return (st.st_mode & S_IWUSR) == 0;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool WriteAll(int fd, const std::string& content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = pwrite(fd, content.data() + written, content.size() - written, static_cast<off_t>(written));
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return ftruncate(fd, static_cast<off_t>(content.size())) == 0 && fsync(fd) == 0;
}

// For a file in a folder that takes no new file: written over in place. Should that fail half
// way, the old content goes back, so the file is never left cut short.
bool RewriteInPlace(const std::string& path, const std::string& content) {
  const std::optional<std::string> old = ReadRegularFile(path).content;
  if (!old) return false;
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, content);
  if (!ok) WriteAll(fd, *old);
  close(fd);
  return ok;
}

enum class Renamed { kYes, kFailed, kNotHere };

// The temporary file takes the old file's mode and owner, so the rename changes neither. Not
// here: the folder takes no new file, or the owner cannot be kept (someone else's file that we
// may write), which leaves the file to be rewritten in place.
Renamed ReplaceByRename(const std::string& target, const std::string& content, const struct stat* old) {
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Renamed::kNotHere;
  const bool ownerKept = !old || (old->st_uid == geteuid() && old->st_gid == getegid()) ||
                         fchown(fd, old->st_uid, old->st_gid) == 0;
  const bool ok = ownerKept && fchmod(fd, old ? (old->st_mode & 07777) : 0644) == 0 && WriteAll(fd, content);
  close(fd);
  if (ok && rename(temp.c_str(), target.c_str()) == 0) return Renamed::kYes;
  unlink(temp.c_str());
  return ownerKept ? Renamed::kFailed : Renamed::kNotHere;
}

}  // namespace

bool ReplaceContent(const std::string& path, const std::string& content) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  const std::string target = ec ? path : canonical.string();
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || ReadOnly(target, old))) return false;
  switch (ReplaceByRename(target, content, exists ? &old : nullptr)) {
    case Renamed::kYes: return true;
    case Renamed::kFailed: return false;
    case Renamed::kNotHere: return exists && RewriteInPlace(target, content);
  }
  return false;
}

}  // namespace kwimp::files
