#include "platform/posix/termination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace kwimp::termination {
namespace {

// Written by the signal handler, read by the watch's thread.
int signalFds[2] = {-1, -1};

void OnSignal(int) {
  if (signalFds[1] >= 0) (void)!write(signalFds[1], "x", 1);
}

bool InstallHandlers() {
  if (signalFds[0] >= 0) return true;
  if (pipe2(signalFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    signalFds[0] = signalFds[1] = -1;
    return false;
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  return true;
}

void Drain(int fd) {
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

class SignalWatch final : public Watch {
 public:
  SignalWatch(int stopRead, int stopWrite, std::function<void()> onEnd)
      : stopRead_(stopRead), stopWrite_(stopWrite), thread_([this, onEnd = std::move(onEnd)] { Loop(onEnd); }) {}
  ~SignalWatch() override {
    (void)!write(stopWrite_, "q", 1);
    thread_.join();
    close(stopRead_);
    close(stopWrite_);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  void Loop(const std::function<void()>& onEnd) const {
    for (;;) {
      pollfd fds[2] = {{signalFds[0], POLLIN, 0}, {stopRead_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      if (fds[0].revents & POLLIN) {
        Drain(signalFds[0]);
        onEnd();
      }
    }
  }

  const int stopRead_;
  const int stopWrite_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Watch> WatchSignals(std::function<void()> onEnd) {
  if (!InstallHandlers()) return nullptr;
  int stopFds[2];
  if (pipe2(stopFds, O_CLOEXEC) != 0) return nullptr;
  return std::make_unique<SignalWatch>(stopFds[0], stopFds[1], std::move(onEnd));
}

}  // namespace kwimp::termination
