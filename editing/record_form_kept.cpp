#include "editing/record_form_kept.h"

#include <vector>

#include "store/library_text.h"

namespace kwimp::editing {
namespace {

constexpr char kKeptLine[] = "Your version is on the clipboard; the form now shows the stored one.";

}  // namespace

std::string KeepOnClipboard(clipboard::Clipboard& clipboard, const store::MacroRecord& mine) {
  std::vector<std::string> problems;  // the text shows such values as they are; nothing is read back
  clipboard.SetText(store::WriteMacros({store::LibraryMacro{mine, {}, {}, 0, 0}}, problems));
  return kKeptLine;
}

std::string KeepOnClipboard(clipboard::Clipboard& clipboard, const store::KindRecord& mine) {
  clipboard.SetText(store::WriteKinds({store::LibraryKind{mine, {}, 0}}));
  return kKeptLine;
}

}  // namespace kwimp::editing
