#include "app/startup.h"

#include "app/settings.h"
#include "platform/profile.h"

namespace kwimp::app {

void Convert(const CommandLine& cmd, const StartupSteps& steps) {
  if (cmd.HasSwitch("X") && steps.resetWindowPositions) steps.resetWindowPositions();
  if (steps.convertVersion1) steps.convertVersion1();
}

int RunStartup(const CommandLine& cmd, const StartupSteps& steps) {
  ProcessSettings& s = Settings();
  s = ProcessSettings{};
  FindIdeSettingsFiles(s);
  profile::AnchorDirectory();
  // A directory that cannot be entered is ignored: the program carries on where it started.
  if (cmd.dataDirectory && steps.changeDirectory) steps.changeDirectory(*cmd.dataDirectory);
  LoadModifiers(s);
  Convert(cmd, steps);
  if (steps.handOver && steps.handOver()) return 0;
  return steps.runMain ? steps.runMain() : 0;
}

}  // namespace kwimp::app
