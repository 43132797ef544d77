#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/termination.h"

namespace kwimp::termination {
namespace {

int pipeFds[2] = {-1, -1};

void OnSignal(int) {
  if (pipeFds[1] >= 0) (void)!write(pipeFds[1], "x", 1);
}

}  // namespace

int SignalDescriptor() {
  if (pipeFds[0] >= 0) return pipeFds[0];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return pipeFds[0] = pipeFds[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  return pipeFds[0];
}

void Acknowledge() {
  char buffer[64];
  while (pipeFds[0] >= 0 && read(pipeFds[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace kwimp::termination
