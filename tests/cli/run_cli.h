#pragma once
// kwimp-cli run as a program, the way users and scripts run it.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kwimp::testing {

struct CliRun {
  int exit = -1;
  std::string out, err;
};

// Runs the built kwimp-cli with the arguments byte for byte (no shell); stdout and stderr go
// through files in `dir`. The variables in `unset` are left out of its environment; `beforeExec`
// runs in the child just before the program starts (to set a resource limit, say).
CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& unset = {},
              const std::function<void()>& beforeExec = {});

}  // namespace kwimp::testing
