#pragma once
// Writing one mark of a list of links at once: a marked row adds the link of the Kind and Macro
// buffers' identifiers, an unmarked row removes it. A failure shows the two boxes the user then
// sees (the step, the store's codes and texts; then the two identifiers) and leaves the list's
// mark and the file out of step until the list is filled again.
#include "platform/message_box.h"
#include "store/store.h"

namespace kwimp::editing {

// True when the link file now agrees with `marked`.
bool WriteLinkMark(store::Store& store, msgbox::MessageBox& box, bool marked);

}  // namespace kwimp::editing
