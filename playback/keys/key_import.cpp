#include "playback/keys/key_import.h"

#include <unordered_set>

namespace kwimp::playback {

int AppendKeyStrokes(store::Store& store, const std::vector<stroke::KeyCode>& keys) {
  // Both keys of the file are unique: a second record with a name or a code already taken
  // would make the rebuild fail, and the file would then never open again. Comment lines of
  // the source ("! ...") are no keys either.
  std::unordered_set<std::string> names;
  std::unordered_set<int> codes;
  // One transaction for all appends: committing each record alone costs a disk flush apiece.
  store.BeginTransaction(10, {store::File::KeyStroke});
  for (const auto& key : keys) {
    if (key.name.starts_with('!')) continue;
    if (!key.name.empty() && !names.insert(key.name).second) continue;
    if (key.code != 0 && !codes.insert(key.code).second) continue;
    store.ClearRecord(store::File::KeyStroke);
    store.KeyStroke().name = key.name;
    store.KeyStroke().code = key.code;
    store.AppendRecord(store::File::KeyStroke);
  }
  store.Commit();
  return store.RebuildKeys(store::File::KeyStroke);
}

}  // namespace kwimp::playback
