#pragma once
// kwimp-cli run as a program, the way users and scripts run it.
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kwimp::testing {

struct CliRun {
  int exit = -1;
  std::string out, err;
};

// Runs the built kwimp-cli with the arguments byte for byte (no shell); stdout and stderr go
// through files in `dir`. The variables in `unset` are left out of its environment.
CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args, const std::vector<std::string>& unset = {});

}  // namespace kwimp::testing
