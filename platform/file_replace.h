#pragma once
// Replacing a file's whole content in one step, so that a crash leaves the old or the new file,
// never half of one: the new content goes to a temporary file beside it, reaches the disk, and
// then takes the old one's name. Where the folder takes no new file, an existing file is
// written over in place instead. A read-only file is never written (also not by root). Links
// are followed; on POSIX the file keeps its permission bits and its owner.
#include <string>

namespace kwimp::files {

// False when the file could not be replaced; it is then as it was and no temporary file is left.
bool ReplaceContent(const std::string& path, const std::string& content);

}  // namespace kwimp::files
