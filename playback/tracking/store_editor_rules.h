#pragma once
// The user's editor rules as the Editor file keeps them.
#include <string>
#include <vector>

#include "playback/tracking/editor_rules.h"
#include "store/records.h"
#include "store/store.h"

namespace kwimp::playback {

EditorRule RuleOf(const store::EditorRecord& record);

// Adds the rules of the Editor file in `store`, in the order of their ids, to `rules`. A data
// directory without the file has no rules of its own. Returns what went wrong, one text each: a
// file that cannot be read, a rule that cannot be used (it is left out).
std::vector<std::string> LoadEditorRules(store::Store& store, EditorRules& rules);

}  // namespace kwimp::playback
