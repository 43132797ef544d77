#pragma once
// Writes to profile files (kwimp.ini, the IDE's settings files) that tell the user when a value
// did not reach its file, naming the file and what it did not take, so nothing is dropped
// without a word.
#include <string>
#include <string_view>

#include "platform/message_box.h"

namespace kwimp::settings {

// Where the messages go from now on; without a box (no window may show, or in a tool) they go
// to standard error.
void SetProfileMessageBox(msgbox::MessageBox* box);

enum class Telling {
  kOncePerFile,  // writes the user did not ask for (placements at close): one message per file a run
  kEveryTime,    // a field the user accepted, a box the user clicked
};

// Tells the user that `file` did not take `what`.
void TellFailedWrite(std::string_view file, std::string_view what, Telling telling);

// What a message names for an entry: [Section] "Key".
std::string EntryName(std::string_view section, std::string_view key);

// profile::Write, telling the user when the value did not reach the file; Write's result.
bool WriteProfile(std::string_view section, std::string_view key, std::string_view value, std::string_view file,
                  Telling telling = Telling::kOncePerFile);

}  // namespace kwimp::settings
