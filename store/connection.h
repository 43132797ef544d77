#pragma once
// The store's SQLite connection and its main database. SQLite commits a transaction over several
// ATTACHed files all-or-nothing through a super-journal that it writes beside the main database,
// and only when the main database is a file. That file is therefore the connection's own, in the
// data directory beside the record files: a crash in a commit followed by a reboot that empties
// the temporary folder still leaves every file old or every file new.
#include <sqlite3.h>

#include <filesystem>

namespace kwimp::store {

// Ordinary statements wait this long for another process.
inline constexpr int kBusyMillis = 1000;

struct Connection {
  sqlite3* db = nullptr;
  std::filesystem::path mainFile;  // removed at close; empty when there is none to remove
};

// A connection whose main database is a new file in `directory`, after what killed processes
// left there is cleared away. Where `directory` takes no file (read-only, a path too long), the
// file is made in the temporary folder, and failing that the main database is in memory: the
// store then works, and only a crash in the middle of a commit over two files could leave one of
// them committed.
Connection OpenConnection(const std::filesystem::path& directory);
void CloseConnection(Connection& connection);

// The main database files of processes that are gone, and their super-journals once no journal
// of a record file names them any more. A live connection's file is locked and stays; so does a
// super-journal that a hot journal still needs: the recovery of that journal removes it.
void RemoveLeftovers(const std::filesystem::path& directory);

}  // namespace kwimp::store
