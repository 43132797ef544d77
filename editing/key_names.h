#pragma once
// The names the key-code picker offers: every KeyStroke record in KYSTRK:KeyName order (a blank
// name is not in that key), read without disturbing the record buffer, whose name is the one
// picked last.
#include <optional>
#include <string>
#include <vector>

#include "store/file_use.h"
#include "store/records.h"

namespace kwimp::editing {

struct KeyNames {
  std::vector<store::KeyStrokeRecord> keys;
  std::optional<std::size_t> picked;  // the row of the name the buffer holds, if any
};

// nullopt after a read failure, which has been reported (warning 35 on "KeyStroke"); a list
// view that cannot be opened is reported (warning 36) and gives an empty list.
std::optional<KeyNames> ReadKeyNames(store::Session& session);

}  // namespace kwimp::editing
