#pragma once
// A forked child process for tests of two processes on the same files.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace kwimp::testing {

// A forked child running `body`, and a pipe each way to keep the two in step. The child ends with
// _exit on the body's result: it never returns into the test framework and runs no destructors
// (the temporary directory is the parent's to remove). A child the parent stops waiting for is
// killed, so a hang cannot block the suite.
class Child {
 public:
  static constexpr int kBodyThrew = 120;

  explicit Child(const std::function<int(Child&)>& body) {
    if (pipe(toChild_) != 0 || pipe(toParent_) != 0) return;
    pid_ = fork();
    if (pid_ < 0) {
      for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]}) close(fd);
      return;
    }
    if (pid_ == 0) {
      close(toChild_[1]);
      close(toParent_[0]);
      in_ = toChild_[0];
      out_ = toParent_[1];
      int code = kBodyThrew;
      try {
        code = body(*this);
      } catch (...) {
      }
      _exit(code);
    }
    close(toChild_[0]);
    close(toParent_[1]);
    in_ = toParent_[0];
    out_ = toChild_[1];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Either side: send one signal character, or wait at most `timeout` for the next one.
  void Tell(char c) { [[maybe_unused]] const auto n = write(out_, &c, 1); }
  std::optional<char> Next(std::chrono::milliseconds timeout) {
    pollfd p{in_, POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, static_cast<int>(timeout.count())) != 1 || read(in_, &c, 1) != 1) return std::nullopt;
    return c;
  }

  // Parent: the child's wait status once it has ended; nullopt when it was still running after
  // `timeout` (it is killed then).
  std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_ || done < 0) {
        reaped_ = true;
        return done == pid_ ? std::optional<int>(status) : std::nullopt;
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The child's exit code, or -1 when it was killed, did not end or could not start.
  int ExitCode(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto status = Wait(timeout);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  int in_ = -1;
  int out_ = -1;
};

}  // namespace kwimp::testing
