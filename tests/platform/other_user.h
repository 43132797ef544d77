#pragma once
// Another user on this machine, for files and folders that a stranger made first: the tests run
// as root, so they can hand a file to someone else and run a child as that someone.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/child_process.h"

namespace kwimp::testing {

inline constexpr uid_t kNobody = 65534;

// A user id that no account and no other test run uses, so folders named after it are this
// test's own.
inline uid_t UnusedUserId() { return 40000 + static_cast<uid_t>(getpid() % 20000); }

inline bool CanChangeUser() { return geteuid() == 0; }

// Runs `body` in a forked child as `uid`, with its standard error in `errFile`; the child's exit
// code, or -1.
inline int RunAsUser(uid_t uid, const std::string& errFile, const std::function<int()>& body) {
  Child child([&](Child&) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) return 101;
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 102;
    return body();
  });
  return child.ExitCode(std::chrono::seconds(30));
}

}  // namespace kwimp::testing
