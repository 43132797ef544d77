#pragma once
// What a form keeps of the user's version when its save meets another station's change and it
// shows the stored record instead: the version goes to the clipboard in the library's text form
// (every field named), where the user can take back what they typed, and the message says so.
#include <string>

#include "platform/clipboard.h"
#include "store/records.h"

namespace kwimp::editing {

// Each puts the record on the clipboard and returns the line the message adds.
std::string KeepOnClipboard(clipboard::Clipboard& clipboard, const store::MacroRecord& mine);
std::string KeepOnClipboard(clipboard::Clipboard& clipboard, const store::KindRecord& mine);

}  // namespace kwimp::editing
