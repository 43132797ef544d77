#include "app/startup.h"

#include <cstdio>

#include "platform/profile.h"
#include "settings/process_settings.h"

namespace kwimp::app {

void Convert(const CommandLine& cmd, const StartupSteps& steps) {
  if (cmd.HasSwitch("X") && steps.resetWindowPositions) steps.resetWindowPositions();
  if (steps.convertVersion1) steps.convertVersion1();
}

int RunStartup(const CommandLine& cmd, const StartupSteps& steps) {
  settings::ProcessSettings& s = settings::Settings();
  s = settings::ProcessSettings{};
  settings::FindIdeSettingsFiles(s);
  profile::AnchorDirectory();
  // A directory that cannot be entered is ignored: the program carries on where it started.
  if (cmd.dataDirectory && steps.changeDirectory) steps.changeDirectory(*cmd.dataDirectory);
  settings::LoadModifiers(s);
  Convert(cmd, steps);
  switch (steps.handOver ? steps.handOver() : HandOver::kRunHere) {
    case HandOver::kHandedOver:
      return 0;
    case HandOver::kNoAnswer:
      std::fputs("Kwimp: a copy of this program runs here but did not answer; this start ends without a window.\n",
                 stderr);
      return 1;
    case HandOver::kRunHere:
      break;
  }
  return steps.runMain ? steps.runMain() : 0;
}

}  // namespace kwimp::app
