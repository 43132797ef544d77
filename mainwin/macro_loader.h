#pragma once
// Reading the macro library into tree rows: every Macro record in name order, qualified by its
// link to the current kind, its name expanded as stroke text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwin/macro_tree.h"
#include "store/file_use.h"

namespace kwimp::mainwin {

using ExpandFn = std::function<std::string(std::string_view)>;

// The tree's state for as long as the main window lives.
struct MacroTreeState {
  std::vector<MacroTreeRow> rows;
  ExpansionMemory memory;
  std::string RememberedName;
  bool ShowFullList = false;
  bool ExpandAll = false;
};

enum class LoadOutcome { kLoaded, kCloseWindow };

// Fills the rows from the Macro file. A read error other than the end of the file shows
// warning 35 and asks the caller to close the window.
LoadOutcome LoadMacroRows(store::Session& session, MacroTreeState& tree, int currentKindId,
                          const ExpandFn& expand);

// LoadMacroRows and BuildTree; the row to highlight afterwards, if any.
std::optional<std::size_t> RebuildTree(store::Session& session, MacroTreeState& tree, int currentKindId,
                                       const ExpandFn& expand, LoadOutcome& outcome);

// Reads the selected macro row's record into the Macro buffer and remembers its name; a failed
// read shows the "Stop" box and gives false (after its Ignore: Abort ends the program).
bool SyncSelection(store::Session& session, MacroTreeState& tree, std::optional<std::size_t> selected);

}  // namespace kwimp::mainwin
