#pragma once
// Start-up step 5 on the record files: the "/X" reset of window positions, then the version-1
// conversion. Each runs on a store of its own in the data directory, closed before the
// hand-over and the main window.
#include "app/startup.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "store/record_pass.h"
#include "store/warnings.h"

namespace kwimp::app {

struct ConversionServices {
  msgbox::MessageBox& box;
  sound::Sound& sound;
  store::PassRunner run;
  store::EndProgram endProgram;
};

void AddConversionSteps(StartupSteps& steps, const ConversionServices& services);

}  // namespace kwimp::app
