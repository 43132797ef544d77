#include "mainwin/macro_loader.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::mainwin {
namespace {

using store::File;
using store::Key;

// The macros linked to the kind, read in one pass over the kind's links: a keyed lookup per
// macro would cost a query each, which a large library notices on every rebuild. The key is
// (kind, macro), so the ids come in ascending order, ready for a binary search.
std::vector<int> MacrosOfKind(store::Store& s, int kindId) {
  std::vector<int> ids;
  s.MacroKind().kindId = kindId;
  store::ClearToLowest(s.MacroKind().macroId);
  if (s.SetAtKey(Key::KindMacroKey) != store::kNoError) return ids;
  while (s.ReadNext(File::MacroKind) == store::kNoError && s.MacroKind().kindId == kindId)
    ids.push_back(s.MacroKind().macroId);
  s.ReleaseCursors();
  return ids;
}

}  // namespace

LoadOutcome LoadMacroRows(store::Session& session, MacroTreeState& tree, int currentKindId,
                          const ExpandFn& expand) {
  store::Store& s = session.store;
  tree.RememberedName = s.Macro().name;
  std::vector<ListedMacro> listed;
  listed.reserve(tree.rows.size());  // the library rarely changes size between rebuilds
  tree.rows.clear();
  const auto linked = MacrosOfKind(s, currentKindId);
  store::ListView view(s, Key::McrKeyName);
  if (view.Open() != store::kNoError) session.warnings.StandardWarning(36, s.FileName(File::Macro));
  int code = store::kNoError;
  while ((code = view.ReadNext()) == store::kNoError) {
    const bool qualifies = std::binary_search(linked.begin(), linked.end(), s.Macro().id);
    if (!qualifies && !tree.ShowFullList) continue;
    std::string name = expand ? expand(s.Macro().name) : s.Macro().name;
    text::CutInPlace(name, kTreeNameWidth);
    s.Macro().name = name;
    listed.push_back({std::move(name), qualifies, s.Macro().desc, view.Position()});
  }
  if (code != store::kRecordNotAvailable && code != store::kFileNotOpen) {
    session.warnings.StandardWarning(35, s.FileName(File::Macro));
    return LoadOutcome::kCloseWindow;
  }
  if (listed.empty()) {
    s.Macro().name.clear();
    return LoadOutcome::kLoaded;
  }
  tree.rows = MacroRows(std::move(listed));
  s.Macro().name = tree.RememberedName;
  return LoadOutcome::kLoaded;
}

std::optional<std::size_t> RebuildTree(store::Session& session, MacroTreeState& tree, int currentKindId,
                                       const ExpandFn& expand, LoadOutcome& outcome) {
  outcome = LoadMacroRows(session, tree, currentKindId, expand);
  if (outcome == LoadOutcome::kCloseWindow) return std::nullopt;
  BuildTree(tree.rows, tree.memory);
  return FindRemembered(tree.rows, tree.RememberedName);
}

bool SyncSelection(store::Session& session, MacroTreeState& tree, std::optional<std::size_t> selected) {
  if (tree.rows.empty() || !selected || *selected >= tree.rows.size()) return true;
  const MacroTreeRow& row = tree.rows[*selected];
  tree.RememberedName = row.FullName;
  store::ListView view(session.store, Key::McrKeyName);
  int code = view.Open();
  if (code == store::kNoError) code = view.ResetTo(row.RecordPosition);
  if (code == store::kNoError) code = view.ReadNext();
  if (code == store::kNoError) return true;
  session.warnings.Stop(store::ErrorText(code));
  return false;
}

}  // namespace kwimp::mainwin
