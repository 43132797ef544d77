#pragma once
// Filling the KeyStroke file from the IDE's key-code source: the records go in through the bulk
// path without their keys, which are rebuilt once at the end.
#include <vector>

#include "playback/stroke/keycode_source.h"
#include "store/store.h"

namespace kwimp::playback {

// Appends one KeyStroke record per key (duplicates are not looked for) and rebuilds the keys.
// The file must be open; returns the store's code of the rebuild.
int AppendKeyStrokes(store::Store& store, const std::vector<stroke::KeyCode>& keys);

}  // namespace kwimp::playback
