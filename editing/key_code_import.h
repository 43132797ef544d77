#pragma once
// ImportKeyCodes: on the first run, the IDE's key-code source fills the empty KeyStroke file,
// while a wait window shows how far it got. Plain C++: the window is a port.
#include <string>
#include <string_view>

#include "store/file_use.h"

namespace kwimp::editing {

// Where [Options] "KeyCodeFileName" points when nothing was stored, and what every import
// leaves there.
inline constexpr char kKeyCodeFileDefault[] = "\\cw20\\libsrc\\keycodes.clw";
inline constexpr char kKeyCodeFileWritten[] = "C:\\cw20\\libsrc\\keycodes.clw";

// The wait window, as the import drives it.
class KeyCodeWait {
 public:
  virtual ~KeyCodeWait() = default;
  virtual void Show() = 0;
  // The share of the source handled, 0 to 100, and the name imported last.
  virtual void Progress(int percent, std::string_view lastName) = 0;
  virtual void Hide() = 0;
};

// Does nothing when the KeyStroke file holds a record. Otherwise reads the source that
// "KeyCodeFileName" names (a Windows name: see platform/windows_path.h), writes the fixed name
// back, and stores its keys. A source that cannot be read, or holds no key line, imports
// nothing and says nothing, so the next start tries again. Leaves the KeyStroke buffer holding
// the name imported last.
void ImportKeyCodes(store::Session& session, KeyCodeWait& wait);

}  // namespace kwimp::editing
