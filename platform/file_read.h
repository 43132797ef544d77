#pragma once
// Reading a whole file that the user names: only a regular file is read, never more than a cap,
// and the opening never waits, so a FIFO, a device or a link to one is refused at once instead
// of hanging or filling the memory.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kwimp::files {

// The cap of the files the program reads whole: library texts, profile files.
inline constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

struct ReadResult {
  std::optional<std::string> content;  // the whole file, when it was read
  // Why not, without the path (callers name the file): "is a directory", "is not a regular file
  // (a FIFO)", "is larger than 16 MB", or the system's reason such as "No such file or directory".
  std::string error;
};

// The content of the regular file at `path` (links followed), or why it cannot be had; a file
// of more than `maxBytes` is refused, also one that grows past the cap while it is read.
ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxTextFileBytes);

// The reason given for a file past the cap: "is larger than 16 MB".
std::string LargerThan(std::size_t maxBytes);

// For the systems' readers: the rest of an open file, taken in chunks from `read` (the bytes it
// put in the buffer, 0 at the end, less than 0 on an error with errno set), refusing more than
// `maxBytes`; `expected` is the size the file had when it was opened.
ReadResult ReadChunks(const std::function<long long(char* buffer, std::size_t size)>& read, std::size_t maxBytes,
                      std::size_t expected);

}  // namespace kwimp::files
