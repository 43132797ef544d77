#pragma once
// Deletes and rewrites of macros and kinds as transactions over the parent file and the link
// file: all of their changes last or none do. Results: 0 done, 1 failed (warning shown, nothing
// changed), 2 (saves only) another process had changed the record: the buffer now holds it.
#include <functional>
#include <string>
#include <string_view>

#include "store/file_use.h"

namespace kwimp::store {

// Runs when a save finds the record changed by another process, while the buffer still holds
// the caller's version (the stored one replaces it next); the line it returns is added to the
// message.
using KeepMine = std::function<std::string()>;

int DeleteMacroWithLinks(Session& session);
int SaveMacroChange(Session& session, const KeepMine& keepMine = {});
int DeleteKindWithLinks(Session& session);
int SaveKindChange(Session& session, const KeepMine& keepMine = {});

// Helpers of the deletes, inside their transaction: 0 or 1.
int DeleteLinksOfMacro(Session& session);
int DeleteLinksOfKind(Session& session);

// A record just numbered has no links yet: links of its identifier that are there all the same
// were left (by an earlier version, or a crash) and go, in a transaction over the link file. The
// record is in the buffer of `file` (File::Macro or File::Kind). 0 or 1 (warning shown).
int DeleteLinksOfNewRecord(Session& session, File file);

// One link mark written the moment it changes: the link of the Kind and Macro buffers'
// identifiers added or removed in a transaction over the link file. A link is added only while
// both records are stored at the given positions, so none is left for a record another process
// deleted, nor for a new record that later gets its identifier.
enum class LinkStep { kWritten, kAdd, kParentGone, kFind, kDelete };
struct LinkWrite {
  LinkStep step = LinkStep::kWritten;
  SavedError error;                 // the store's error at the failed step
  File file = File::MacroKind;      // the file it concerns
};
LinkWrite WriteLink(Session& session, bool linked, std::string_view kindPosition, std::string_view macroPosition);

}  // namespace kwimp::store
