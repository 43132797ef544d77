#pragma once
// What the main window works with: the record store, the evaluator, the platform services, and
// the windows and services of the folders above this one, which app/ hands in (an empty seam does
// nothing, so a test gives only those it needs).
#include <functional>
#include <memory>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/conversation.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "playback/expr/evaluator.h"
#include "playback/parms_in/parms_in_model.h"
#include "playback/stroke/key_table.h"
#include "store/file_use.h"

class QWidget;

namespace kwimp::mainwin {

struct WindowSeams {
  std::function<bool()> options;           // the Options window; true after its "Exit"
  std::function<void()> browseKinds;       // the kinds browse
  std::function<void(QWidget* parent)> updateMacro;  // the macro form, with the global request code set
  // The parameter prompt for the macro in the fields, modal over `parent`: true for OK.
  std::function<bool(const playback::ParmsInFields&, const playback::ExpandFn&, QWidget* parent)> parmsIn;
  std::function<void()> importKeyCodes;    // the first-run import of the IDE's key codes
  // Hands the desktop the work to do when the session ends (called from any thread); an empty
  // function takes it back.
  std::function<void(std::function<void()>)> onSessionEnd;
  // Offers the instance service under the program's path once the palette shows; `onInFront` runs
  // on a worker thread for each "INFRONT". Empty: the palette offers none.
  std::function<std::unique_ptr<conversation::Service>(std::string_view programPath, std::function<void()> onInFront)>
      offerInstanceService;
};

struct MainServices {
  store::Session& session;
  expr::Evaluator& evaluator;
  window_system::WindowSystem& windows;
  keyboard::Keyboard& keyboard;
  clipboard::Clipboard& clipboard;
  sound::Sound& sound;
  msgbox::MessageBox& messageBox;
  const stroke::KeyTable& keys;
  std::function<bool()> ideServiceOffered;  // the IDE's "ClarionWin" conversation opens
  WindowSeams seams;
};

}  // namespace kwimp::mainwin
