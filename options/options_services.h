#pragma once
// What the Options window works with: the settings it shows, the record store, the IDE probe,
// and the windows that other modules bring (the kind form and the reset of window positions).
#include <functional>
#include <string>

#include "settings/process_settings.h"
#include "store/file_use.h"

namespace kwimp::options {

// The kind form: performs the request (1 insert, 2 change, 3 delete) on the kind in the Kind
// buffer and gives the response code (1 completed, 2 cancelled).
using UpdateKindFn = std::function<int(int request, store::KindRecord& kind)>;

struct OptionsServices {
  store::Session& session;
  settings::ProcessSettings& settings;
  std::function<bool()> ideAnswers;      // an IDE offers its "ClarionWin" conversation
  std::function<void()> zeroOutKindPos;  // the reset of stored window positions
  UpdateKindFn updateKind;
  bool reduced = false;  // "/X": no "Close" button, no kinds tab
  std::string programPath;  // the running program, which the IDE menu hooks name (see ide_hooks.h)
};

}  // namespace kwimp::options
