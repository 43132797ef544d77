#pragma once
// Filling the KeyStroke file from the IDE's key-code source: the records go in through the bulk
// path without their keys, which are rebuilt once at the end.
#include <cstddef>
#include <string>
#include <vector>

#include "playback/stroke/keycode_source.h"
#include "store/store.h"

namespace kwimp::playback {

// A word about one line of the source: a name cut to its width, or a key left out.
struct KeyNote {
  int line = 0;
  std::string text;
};

struct KeyImport {
  std::size_t stored = 0;
  std::size_t leftOut = 0;      // keys of the source that are not stored
  std::vector<KeyNote> notes;   // in line order
  std::string error;            // empty when the keys went in; else nothing changed
};

// "cannot open PATH: why (code)" for the store's last failure on the KeyStroke file.
std::string KeyStrokeFailure(const store::Store& store, const std::string& doing);

// True when some line of the source has the form of a key line (NAME EQUATE(code)); a file
// without one is no key-code file.
bool HasKeyLine(const stroke::KeyCodeSource& source);

// Stores one KeyStroke record per key of the source and rebuilds the keys, in one transaction;
// with `replace` the records the file holds go first, in the same transaction, so a failure
// leaves them. A key whose name or code an earlier key took is left out, since both keys of the
// file are unique. The file must be open.
KeyImport ImportKeyStrokes(store::Store& store, const stroke::KeyCodeSource& source, bool replace);

}  // namespace kwimp::playback
