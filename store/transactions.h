#pragma once
// Deletes and rewrites of macros and kinds as transactions over the parent file and the link
// file: all of their changes last or none do. Results: 0 done, 1 failed (warning shown, nothing
// changed), 2 (saves only) another process had changed the record: the buffer now holds it.
#include "store/file_use.h"

namespace kwimp::store {

int DeleteMacroWithLinks(Session& session);
int SaveMacroChange(Session& session);
int DeleteKindWithLinks(Session& session);
int SaveKindChange(Session& session);

// Helpers of the deletes, inside their transaction: 0 or 1.
int DeleteLinksOfMacro(Session& session);
int DeleteLinksOfKind(Session& session);

}  // namespace kwimp::store
