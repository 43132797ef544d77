#include "store/connection.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_name.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;

// ".kwimp-" and 8 hexadecimal digits and ".db": short, since SQLite refuses a file whose
// journal's full name is past its limit, and the main file should fit wherever the record files do.
constexpr std::string_view kMainPrefix = ".kwimp-";
constexpr std::string_view kMainSuffix = ".db";
constexpr std::size_t kRandomDigits = 8;
constexpr std::string_view kSuperJournalMark = "-mj";
// A file younger than this may belong to a process that is still setting it up: left alone.
constexpr auto kLeftoverAge = std::chrono::minutes(1);
// A super-journal lists the journals of one commit; more than this is no super-journal of ours.
constexpr std::uintmax_t kMostSuperJournal = 64 * 1024;

// A store and its connection belong to one thread, so SQLite's own locking around every call
// (a quarter of a pass's time) is left out.
constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

std::string RandomName() {
  std::random_device random;
  static const char* hex = "0123456789abcdef";
  std::string name(kMainPrefix);
  for (unsigned v = random(), n = 0; n < kRandomDigits; ++n, v >>= 4) name += hex[v & 15];
  return name.append(kMainSuffix);
}

bool IsMainName(std::string_view name) {
  if (name.size() != kMainPrefix.size() + kRandomDigits + kMainSuffix.size() || !name.starts_with(kMainPrefix) ||
      !name.ends_with(kMainSuffix))
    return false;
  const std::string_view digits = name.substr(kMainPrefix.size(), kRandomDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsOld(const fs::path& path) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  return !ec && fs::file_time_type::clock::now() - written > kLeftoverAge;
}

// A live connection holds its main file locked for as long as it lives. A file that can be read,
// or that is damaged (its process died writing it), is no one's; one that cannot be opened (of
// another user) may be someone's.
bool IsHeld(const fs::path& mainFile) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(files::Utf8Name(mainFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc != SQLITE_OK && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT;
}

// Whether a journal that the super-journal lists is still there. One that is there may be hot
// and name this super-journal, which its recovery then needs; anything unreadable counts too.
bool IsNeeded(const fs::path& superJournal) {
  std::error_code ec;
  const auto size = fs::file_size(superJournal, ec);
  if (ec || size > kMostSuperJournal) return true;
  std::ifstream in(superJournal, std::ios::binary);
  if (!in) return true;
  const std::string text(std::istreambuf_iterator<char>(in), {});
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    if (end > start && fs::exists(files::PathOf(text.substr(start, end - start)), ec)) return true;
    if (ec) return true;
    start = end + 1;
  }
  return false;
}

void Configure(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyMillis);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 10);
}

// The main database as a file of our own, locked for the connection's life (exclusive locking
// mode keeps the lock its first write takes), without a journal of its own: nothing is stored in
// it. The file is checked to be there once locked, since a cleanup by another process may have
// taken it in the moment before. A name that is taken is left to its owner.
sqlite3* OpenLocked(const fs::path& path) {
  std::error_code taken;
  if (fs::exists(path, taken) || taken) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(files::Utf8Name(path).c_str(), &db, kFlags, nullptr) == SQLITE_OK &&
      sqlite3_exec(db,
                   "PRAGMA main.journal_mode = OFF; PRAGMA main.locking_mode = EXCLUSIVE; "
                   "PRAGMA main.user_version = 0",
                   nullptr, nullptr, nullptr) == SQLITE_OK) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return db;
  }
  sqlite3_close(db);
  std::error_code ec;
  fs::remove(path, ec);
  return nullptr;
}

// Where the data directory takes no file: one in the temporary folder, removed as soon as it is
// open (on Windows, where an open file stays, at close); failing that, memory.
Connection InTemporaryFolder() {
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec);
  const fs::path path = ec ? fs::path(RandomName()) : dir / RandomName();
  Connection c;
  if (!fs::exists(path, ec) && sqlite3_open_v2(files::Utf8Name(path).c_str(), &c.db, kFlags, nullptr) == SQLITE_OK) {
    sqlite3_exec(c.db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);  // makes the file
    if (!fs::remove(path, ec)) c.mainFile = path;
    return c;
  }
  sqlite3_close(c.db);
  c.db = nullptr;
  sqlite3_open_v2(":memory:", &c.db, kFlags, nullptr);
  return c;
}

}  // namespace

void RemoveLeftovers(const fs::path& directory) {
  std::vector<fs::path> mainFiles, superJournals;
  std::error_code ec;
  for (fs::directory_iterator entry(directory, ec); !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
    const std::string name = files::Utf8Name(entry->path().filename());
    const std::size_t mark = name.find(kSuperJournalMark);
    if (mark != std::string::npos && IsMainName(std::string_view(name).substr(0, mark)))
      superJournals.push_back(entry->path());
    else if (IsMainName(name))
      mainFiles.push_back(entry->path());
  }
  for (const auto& path : mainFiles)
    if (IsOld(path) && !IsHeld(path)) fs::remove(path, ec);
  // A super-journal whose main file is there belongs to a live connection, or to one judged at
  // the next start.
  for (const auto& path : superJournals) {
    const std::string name = files::Utf8Name(path.filename());
    const fs::path mainFile = path.parent_path() / files::PathOf(name.substr(0, name.find(kSuperJournalMark)));
    std::error_code missing;
    if (!fs::exists(mainFile, missing) && !missing && IsOld(path) && !IsNeeded(path)) fs::remove(path, ec);
  }
}

Connection OpenConnection(const fs::path& directory) {
  std::error_code ec;
  const fs::path dir = fs::absolute(directory.empty() ? fs::path(".") : directory, ec);
  Connection c;
  if (!ec && fs::is_directory(dir, ec)) {
    RemoveLeftovers(dir);
    for (int attempt = 0; attempt < 3 && !c.db; ++attempt) {
      c.mainFile = dir / RandomName();
      c.db = OpenLocked(c.mainFile);
    }
  }
  if (!c.db) c = InTemporaryFolder();
  if (c.db) Configure(c.db);
  return c;
}

void CloseConnection(Connection& connection) {
  if (connection.db) sqlite3_close(connection.db);
  connection.db = nullptr;
  std::error_code ec;
  if (!connection.mainFile.empty()) fs::remove(connection.mainFile, ec);
  connection.mainFile.clear();
}

}  // namespace kwimp::store
