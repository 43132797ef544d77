#include "platform/posix/service_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

namespace kwimp::conversation {
namespace {

enum class Folder { kPrivate, kMissing, kNotPrivate };

// Ours, a folder and not a link to one, and closed to everyone else: a folder that a stranger
// made first, or could enter, would let them pose as a service or hide one.
Folder Inspect(const std::string& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return Folder::kMissing;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0700 ? Folder::kPrivate
                                                                                       : Folder::kNotPrivate;
}

// Says once per folder and process that a folder was passed over and which one serves instead,
// so a user can see why a hand-over meets no one.
void TellPassedOver(const std::vector<std::string>& passed, const std::optional<std::string>& used) {
  static std::mutex mutex;
  static std::set<std::string> told;
  const std::lock_guard lock(mutex);
  for (const auto& dir : passed) {
    if (!told.insert(dir).second) continue;
    std::fprintf(stderr,
                 "Kwimp: %s is not a private folder of this user (another user's, a link, or open to others); "
                 "the instance service uses %s instead.\n",
                 dir.c_str(), used ? used->c_str() : "no folder");
  }
}

bool UsePrivate(const std::string& dir, std::vector<std::string>& passed) {
  Folder folder = Inspect(dir);
  if (folder == Folder::kMissing) {
    if (mkdir(dir.c_str(), 0700) == 0) (void)!chmod(dir.c_str(), 0700);  // whatever the umask left
    folder = Inspect(dir);  // also when another process made it first
  }
  if (folder == Folder::kNotPrivate) passed.push_back(dir);
  return folder == Folder::kPrivate;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string TemporaryFolder() {
  const std::string tmp = Variable("TMPDIR");
  return tmp.empty() ? "/tmp" : tmp;
}

// A folder in the user's own cache, per machine since a home folder may be shared between
// machines whose sockets do not reach each other.
std::optional<std::string> CacheFolder() {
  std::string cache = Variable("XDG_CACHE_HOME");
  if (cache.empty()) {
    std::string home = Variable("HOME");
    if (home.empty())
      if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
    if (home.empty()) return std::nullopt;
    cache = home + "/.cache";
    mkdir(cache.c_str(), 0700);
  }
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string kwimp = cache + "/kwimp";
  mkdir(kwimp.c_str(), 0700);
  return kwimp + "/services-" + host;
}

}  // namespace

std::optional<std::string> ServiceFolder() {
  std::vector<std::string> passed;
  std::optional<std::string> used;
  const auto tryFolder = [&](const std::string& dir) {
    if (!used && UsePrivate(dir, passed)) used = dir;
  };
  if (const std::string runtime = Variable("XDG_RUNTIME_DIR"); !runtime.empty()) tryFolder(runtime + "/kwimp");
  tryFolder(TemporaryFolder() + "/kwimp-" + std::to_string(getuid()));
  if (!used)
    if (const auto cache = CacheFolder()) tryFolder(*cache);
  if (!passed.empty()) TellPassedOver(passed, used);
  return used;
}

}  // namespace kwimp::conversation
