#pragma once
// Writing one mark of a list of links at once: a marked row adds the link of the Kind and Macro
// buffers' identifiers, an unmarked row removes it, in a transaction that adds a link only while
// both records are stored (see store/transactions.h). A failure shows the two boxes the user
// then sees: the step, the store's codes and texts and the file; then the two identifiers.
#include <string_view>

#include "platform/message_box.h"
#include "store/file_use.h"

namespace kwimp::editing {

// Whether the link is stored now, whatever the write did, so a list shows what the file holds.
// The positions are those of the kind and the macro the buffers hold.
bool WriteLinkMark(store::Session& session, msgbox::MessageBox& box, bool marked, std::string_view kindPosition,
                   std::string_view macroPosition);

}  // namespace kwimp::editing
