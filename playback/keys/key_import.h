#pragma once
// Filling the KeyStroke file from the IDE's key-code source: the records go in through the bulk
// path without their keys, which are rebuilt once at the end.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

// Both keys of the KeyStroke file are unique, yet a source may give one code several names
// (aliases). Every name is kept: the first name of a code stores the code itself and is the one
// KYSTRK:KeyCode finds; the n-th further name stores -(n * kRepeatStep + code), a value no source
// can give (codes are not negative), so the code key stays unique. Readers take the key code of
// a record through KeyCodeOf. A name that an earlier line took keeps that line's code.
inline constexpr std::int64_t kRepeatStep = 10'000'000'000;  // codes are below it
inline constexpr int kMostRepeats = 9;                       // what 11 digits hold
std::int64_t StoredKeyCode(int code, int repeat);
// The key code a stored value stands for; nullopt for a value no import stores.
std::optional<int> KeyCodeOf(std::int64_t stored);

// Called after each key of the source: how many are handled, of how many, and the last name.
using ImportProgress = std::function<void(std::size_t done, std::size_t total, const std::string& name)>;

// Stores one KeyStroke record per key of the source and rebuilds the keys, in one transaction;
// with `replace` the records the file holds go first, in the same transaction, so a failure
// leaves them. A key whose name an earlier key took is left out. The file must be open.
KeyImport ImportKeyStrokes(store::Store& store, const stroke::KeyCodeSource& source, bool replace,
                           const ImportProgress& progress = {});

}  // namespace kwimp::playback
