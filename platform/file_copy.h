#pragma once
// Copying a file into place without replacing one: through a side file beside the target, so
// that a copy cut short (a full disk, a kill) is never taken for the file itself.
#include <filesystem>
#include <system_error>

namespace kwimp::files {

// Copies `from` to `to` when `to` does not exist; an existing `to` is left as it is. The error
// when the copy failed, with nothing left behind.
std::error_code CopyIfMissing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kwimp::files
