#pragma once
// Convert: merges the macros of version 1 (the file "macro") into the library at start-up,
// each under " Kwimp 1.0 Macros/" and tied to the shipped kinds 2, 4, 6 and 7. Without the old
// file it returns at once and shows nothing.
//
// No old macro is lost: each is stored with its links in one transaction, the old file is
// deleted only once every old macro is in the library, and a later start goes on with those
// not there yet (after a cancel, a failed add or a killed process). A stored macro under the
// converted name counts as the old one converted only when it has the same strokes,
// description and parameters; any other is a clash, shown in the stop box, that keeps the old
// macro and its file.
#include "platform/message_box.h"
#include "platform/sound.h"
#include "store/file_use.h"
#include "store/record_pass.h"

namespace kwimp::migration {

// What one run did, for the closing message.
struct ConversionCount {
  int oldMacros = 0;     // records in the old file
  int converted = 0;     // stored by this run
  int alreadyThere = 0;  // converted by an earlier run, and unchanged since
  bool allStored = false;  // every old macro is in the library
  bool removed = false;    // and the old file is gone
  int Remaining() const { return oldMacros - converted - alreadyThere; }
};

// `session` shows its warnings and the stop box through its own message box; `box` shows the
// closing message. Returns what happened; nothing at all without an old file.
ConversionCount Convert(store::Session& session, msgbox::MessageBox& box, sound::Sound& sound,
                        const store::PassRunner& run);

// The closing message for a run.
msgbox::Request ClosingMessage(const ConversionCount& count);

}  // namespace kwimp::migration
