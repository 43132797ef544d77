#pragma once
// The start-up sequence: settings, IDE paths, data directory, modifiers, conversion, hand-over
// to a running instance, then the main window.
#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/instance_service.h"

namespace kwimp::app {

// The steps that belong to other windows and services, so the order can be tested with fakes.
struct StartupSteps {
  std::function<bool(const std::string& dir)> changeDirectory;
  std::function<void()> resetWindowPositions;  // run before the conversion when "/X" is given
  std::function<void()> convertVersion1;
  std::function<HandOver()> handOver;
  std::function<int()> runMain;
};

// Runs steps 1 to 7 and returns the program's exit status: 1 when a running instance did not
// acknowledge the hand-over, which is said on standard error.
int RunStartup(const CommandLine& cmd, const StartupSteps& steps);

// The version-1 conversion step: the "/X" reset first, then the conversion itself.
void Convert(const CommandLine& cmd, const StartupSteps& steps);

}  // namespace kwimp::app
