#pragma once
// Other users on this machine. Files that "the user cannot write", also when the tests run as
// root, who may write anything: the writing then runs in a child that has dropped to an
// unprivileged user, for whom the files root made are another user's. Without root the child
// runs as the test's own user, and a folder or file without its write bit is one the user cannot
// write. Files and folders a stranger made first: under root a test hands a file to someone else
// and runs a child as that someone.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/child_process.h"

namespace kwimp::testing {

inline constexpr uid_t kUnprivilegedId = 65534;  // nobody

inline bool RunningAsRoot() { return geteuid() == 0; }

// Makes the calling process (a forked child) `uid`, without root's supplementary groups.
inline bool BecomeUser(uid_t uid) { return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0; }

// A user id that no account and no other test run uses, so folders named after it are this
// test's own.
inline uid_t UnusedUserId() { return 40000 + static_cast<uid_t>(getpid() % 20000); }

// Runs `body` in a forked child as `uid` (root only), with its standard error in `errFile`; the
// child's exit code, or -1.
inline int RunAsUser(uid_t uid, const std::string& errFile, const std::function<int()>& body) {
  Child child([&](Child&) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) return 101;
    if (!BecomeUser(uid)) return 102;
    return body();
  });
  return child.ExitCode(std::chrono::seconds(30));
}

// `body` in a child as the user; its result (0 to 255), or -1 when the child did not get there.
inline int AsUser(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (RunningAsRoot() && !BecomeUser(kUnprivilegedId))
      _exit(255);
    _exit(body() & 0xFF);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Makes `path` the user's own (under root; otherwise it is already).
inline void GiveToUser(const std::filesystem::path& path) {
  if (RunningAsRoot()) [[maybe_unused]] const int rc = chown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
}

// A folder the user can enter and read but not write: under root one that root keeps, otherwise
// one without write bits.
inline void MakeUnwritableFolder(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  if (RunningAsRoot()) [[maybe_unused]] const int rc = chown(dir.c_str(), 0, 0);
  std::filesystem::permissions(dir, RunningAsRoot() ? std::filesystem::perms(0755) : std::filesystem::perms(0555));
}

inline void MakeWritableFolder(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  GiveToUser(dir);
}

}  // namespace kwimp::testing
