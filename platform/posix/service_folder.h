#pragma once
// The folder that holds this user's local conversation sockets, which no one else may enter.
#include <optional>
#include <string>

namespace kwimp::conversation {

// "$XDG_RUNTIME_DIR/kwimp", else "kwimp-UID" in the temporary folder, each only while it is
// this user's own folder, no link, with mode 0700; a folder passed over is named once on
// standard error, and the last resort is a folder in the user's cache. Nullopt when none can be
// made.
std::optional<std::string> ServiceFolder();

}  // namespace kwimp::conversation
