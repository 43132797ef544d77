#pragma once
// Numbering of new Macro and Kind records: highest stored identifier plus 1.
#include <functional>

#include "store/file_use.h"

namespace kwimp::store {

enum class Numbering {
  kStored,      // the buffer, with its new identifier, is stored and current
  kGaveUp,      // three failed adds in a row, and the user did not answer "&Retry"
  kReadFailed,  // reading the highest identifier failed; the store's error says why
};

// `file` is File::Macro or File::Kind; the buffer holds the record as the caller prepared it.
// `stamp`, when given, runs on the buffer after each new identifier is set and before the add,
// for values that depend on the identifier.
Numbering NumberNewRecord(Session& session, File file, const std::function<void()>& stamp = {});

// The highest stored identifier plus 1 (1 for an empty file) into `id`; the file's buffer is
// overwritten. Returns 0, or the code of the failed read.
int NextIdentifier(Store& store, File file, std::int32_t& id);

}  // namespace kwimp::store
