// The connection, file opening and creation, key rebuilding, options and transactions.
#include "store/store.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "platform/file_name.h"
#include "platform/text.h"
#include "store/errors.h"
#include "store/store_impl.h"

namespace kwimp::store {
namespace {

// ATTACH takes a URI so that a missing file is not created behind our back.
std::string FileUri(const std::filesystem::path& path, bool create) {
  std::string out = "file:";
  for (unsigned char c : files::Utf8Name(path)) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // "file://x/..." would name the host x; an empty host keeps a path written with "//" whole.
  if (out.starts_with("file://")) out.insert(5, "//");
  return out + (create ? "?mode=rwc" : "?mode=rw");
}

std::vector<std::string> Column0(Store::Impl& impl, const std::string& sql, const std::string& bound, int& rc) {
  std::vector<std::string> out;
  sqlite3_stmt* s = impl.Prepared(sql, rc);
  if (!s) return out;
  if (!bound.empty()) sqlite3_bind_text(s, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
  {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out.emplace_back(t ? t : "");
  }
  sqlite3_reset(s);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return out;
}

std::int64_t Scalar(Store::Impl& impl, const std::string& sql, int& rc) {
  sqlite3_stmt* s = impl.Prepared(sql, rc);
  if (!s) return 0;
  rc = sqlite3_step(s);
  const std::int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_reset(s);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  return v;
}

}  // namespace

// ---- Impl --------------------------------------------------------------------------------

Store::Impl::~Impl() {
  FinalizeAll();
  CloseConnection(connection);
}

sqlite3* Store::Impl::Db() {
  if (!connection.db) connection = OpenConnection(directory);
  return connection.db;
}

void* Store::Impl::BufferOf(File file) {
  switch (file) {
    case File::Kind: return &kind;
    case File::Kind2: return &kind2;
    case File::Macro: return &macro;
    case File::MacroKind: return &macroKind;
    case File::KeyStroke: return &keyStroke;
    case File::OldMacro: return &oldMacro;
    case File::Editor: return &editor;
  }
  return nullptr;
}

Attachment* Store::Impl::AttachmentOf(File file) { return attachmentOf[static_cast<std::size_t>(file)]; }

// Every step of a pass asks for its file's attachment; a search of the map by schema name each
// time was a twentieth of a pass.
void Store::Impl::LinkAttachments() {
  for (int i = 0; i < kFileCount; ++i) {
    auto it = attached.find(DeclarationOf(static_cast<File>(i)).schema);
    attachmentOf[static_cast<std::size_t>(i)] = it == attached.end() ? nullptr : &it->second;
  }
}

const SqlText& Store::Impl::Sql(File file) {
  static const std::vector<SqlText> all = [] {
    std::vector<SqlText> v;
    for (int i = 0; i < kFileCount; ++i) v.push_back(MakeSql(DeclarationOf(static_cast<File>(i))));
    return v;
  }();
  return all[static_cast<std::size_t>(file)];
}

int Store::Impl::Ok() { return Fail(kNoError); }

int Store::Impl::Fail(int code) {
  error = code;
  ownError = 0;
  ownText.clear();
  return code;
}

int Store::Impl::FailOwn(int ownCode, std::string text) {
  error = kFileSystemError;
  ownError = ownCode;
  ownText = std::move(text);
  return error;
}

int Store::Impl::FailSql(int rc) {
  const int extended = sqlite3_extended_errcode(Db());
  const bool fromDb = (extended & 0xFF) == (rc & 0xFF);
  if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
    return Fail(kDuplicateKey);
  return FailOwn(fromDb ? extended : rc, fromDb ? sqlite3_errmsg(Db()) : sqlite3_errstr(rc));
}

sqlite3_stmt* Store::Impl::Prepared(const std::string& sql, int& rc) {
  auto it = cache.find(sql);
  if (it != cache.end()) {
    rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v3(Db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) return nullptr;
  cache.emplace(sql, s);
  return s;
}

int Store::Impl::Exec(const std::string& sql) { return sqlite3_exec(Db(), sql.c_str(), nullptr, nullptr, nullptr); }

sqlite3_stmt* Store::Impl::EqualStatement(File file, int key, int& rc) {
  auto& byKey = equalByKey[static_cast<std::size_t>(file)];
  if (byKey.empty()) byKey.resize(Sql(file).keys.size(), nullptr);
  sqlite3_stmt*& s = byKey[static_cast<std::size_t>(key)];
  rc = SQLITE_OK;
  if (!s) s = Prepared(Sql(file).keys[static_cast<std::size_t>(key)].equal, rc);
  return s;
}

void Store::Impl::FinalizeAll() {
  for (auto& [id, pass] : passes) FinalizePass(pass);
  for (auto& [sql, s] : cache) sqlite3_finalize(s);
  cache.clear();
  for (auto& byKey : equalByKey) byKey.clear();
}

void Store::Impl::EndCursor(Pass& pass) {
  if (pass.cursor) {
    sqlite3_reset(pass.cursor);
    sqlite3_clear_bindings(pass.cursor);
    if (pass.spare) sqlite3_finalize(pass.spare);
    pass.spare = pass.cursor;
    pass.spareText = pass.cursorText;
  }
  pass.cursor = nullptr;
  pass.cursorText = nullptr;
  pass.direction = 0;
}

void Store::Impl::FinalizePass(Pass& pass) {
  EndCursor(pass);
  if (pass.spare) sqlite3_finalize(pass.spare);
  pass.spare = nullptr;
  pass.spareText = nullptr;
}

void Store::Impl::EndCursorsOf(const std::string& schema) {
  for (auto& [id, pass] : passes)
    if (DeclarationOf(pass.file).schema == schema) EndCursor(pass);
}

void Store::Impl::NoteWrite(File file) {
  if (auto* a = AttachmentOf(file)) a->writes = ++changes;
  EndCursorsOf(DeclarationOf(file).schema);
}

// The exact name wins, then a case-insensitive match, spelt as on disk also where the file system
// itself ignores case.
std::filesystem::path Store::Impl::Resolve(File file) const {
  const std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  const std::string name = DiskName(DeclarationOf(file).layout->declaredName);
  std::error_code ec;
  std::vector<std::string> matches;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string candidate = files::Utf8Name(entry.path().filename());
    if (candidate == name) return dir / name;
    if (candidate.size() == name.size() && text::EqualNoCase(candidate, name)) matches.push_back(candidate);
  }
  std::sort(matches.begin(), matches.end());
  return matches.empty() ? dir / name : dir / files::PathOf(matches.front());
}

// SQLite tells only that it could not open the file; the messages give the true reason.
int Store::Impl::FailCannotOpen(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec, ignored;
  const fs::file_status status = fs::status(path, ec);
  // SQLite refuses a file whose journal's full name would be longer than its limit.
  const auto* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t journalName = files::Utf8Name(fs::absolute(path, ignored)).size() + std::strlen("-journal");
  if (ec == std::errc::filename_too_long || (vfs && journalName > static_cast<std::size_t>(vfs->mxPathname)))
    return FailOwn(SQLITE_CANTOPEN, "path too long for the system");
  if (ec == std::errc::permission_denied) return Fail(kAccessDenied);
  switch (status.type()) {
    case fs::file_type::not_found: return Fail(kFileNotFound);
    case fs::file_type::regular: break;
    case fs::file_type::directory: return FailOwn(SQLITE_CANTOPEN, "a directory, not a file");
    default: return FailOwn(SQLITE_CANTOPEN, "not a regular file");
  }
  if (!std::ifstream(path, std::ios::binary)) return Fail(kAccessDenied);
  return FailSql(SQLITE_CANTOPEN);
}

int Store::Impl::Attach(File file, bool create) {
  const auto path = Resolve(file);
  std::error_code ec;
  const bool there = std::filesystem::exists(path, ec);
  if (ec || (!create && !there)) return FailCannotOpen(path);
  if (create && there) return Fail(kAccessDenied);
  const std::string& schema = DeclarationOf(file).schema;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = Prepared("ATTACH ? AS " + std::string("\"") + schema + "\"", rc);
  if (!s) return FailSql(rc);
  const std::string uri = FileUri(path, create);
  sqlite3_bind_text(s, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(s);
  sqlite3_reset(s);
  switch (rc) {
    case SQLITE_DONE: break;
    case SQLITE_CANTOPEN: return FailCannotOpen(path);
    case SQLITE_NOTADB: return Fail(kInvalidDeclaration);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Fail(kFileLocked);
    default: return FailSql(rc);
  }
  attached[schema] = Attachment{0, ++changes, false, path, 0};
  LinkAttachments();
  SizePageCache(schema);
  return Ok();
}

// SQLite's default page cache is 2 MB per file; a pass over a larger file in key order then
// reads most pages from the disk again for every record. The cache is a ceiling, not an
// allocation, so it is set to hold the whole file with room to grow.
void Store::Impl::SizePageCache(const std::string& schema) {
  constexpr std::uintmax_t kFloorKib = 2048, kCeilingKib = 512 * 1024;
  Attachment& a = attached.at(schema);
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(a.path, ec);
  const std::uintmax_t kib = std::clamp<std::uintmax_t>(ec ? 0 : bytes / 1024 * 2, kFloorKib, kCeilingKib);
  if (kib <= a.cacheKib) return;
  a.cacheKib = kib;
  Exec("PRAGMA \"" + schema + "\".cache_size=-" + std::to_string(kib));
}

int Store::Impl::Detach(const std::string& schema) {
  FinalizeAll();
  const int rc = Exec("DETACH \"" + schema + "\"");
  if (rc != SQLITE_OK) return FailSql(rc);
  attached.erase(schema);
  LinkAttachments();
  return Ok();
}

// 47 for a file that is not ours or has another layout, 46 for keys that must be rebuilt,
// 32 when another process holds it locked.
int Store::Impl::CheckLayout(File file) {
  const SqlText& sql = Sql(file);
  auto failed = [&](int rc) {
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return Fail(kFileLocked);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) return Fail(kInvalidDeclaration);
    return FailSql(rc);
  };
  int rc = SQLITE_OK;
  const auto appId = Scalar(*this, sql.applicationId, rc);
  if (rc != SQLITE_OK) return failed(rc);
  const auto version = Scalar(*this, sql.userVersion, rc);
  if (rc != SQLITE_OK) return failed(rc);
  const auto columns = Column0(*this, sql.columns, DeclarationOf(file).schema, rc);
  if (rc != SQLITE_OK) return failed(rc);
  if (appId != kApplicationId || version != DeclarationOf(file).layout->version || columns != sql.expectedColumns)
    return Fail(kInvalidDeclaration);
  const auto mark = Column0(*this, sql.readMark, "", rc);
  if (rc != SQLITE_OK || mark.size() != 1) return Fail(kInvalidDeclaration);
  AttachmentOf(file)->rebuildMark = mark[0] != "0";
  if (AttachmentOf(file)->rebuildMark) return Fail(kKeysMustBeRebuilt);
  const auto indexes = Column0(*this, sql.indexes, "", rc);
  if (rc != SQLITE_OK) return failed(rc);
  for (const auto& k : sql.keys)
    if (std::find(indexes.begin(), indexes.end(), k.storedIndex) == indexes.end()) return Fail(kKeysMustBeRebuilt);
  const auto check = Column0(*this, sql.integrity, "", rc);
  if (rc != SQLITE_OK) return failed(rc);
  if (check != std::vector<std::string>{"ok"}) return Fail(kKeysMustBeRebuilt);
  return Ok();
}

int Store::Impl::NeedOpen(File file) { return State(file).open ? Ok() : Fail(kFileNotOpen); }

// ---- Store: files --------------------------------------------------------------------------

Store::Store(std::filesystem::path directory) : impl_(std::make_unique<Impl>()) {
  impl_->directory = std::move(directory);
  for (int i = 0; i < kFileCount; ++i) impl_->passes[i].file = static_cast<File>(i);
}

Store::~Store() = default;

KindRecord& Store::Kind() { return impl_->kind; }
KindRecord& Store::Kind2() { return impl_->kind2; }
MacroRecord& Store::Macro() { return impl_->macro; }
MacroKindRecord& Store::MacroKind() { return impl_->macroKind; }
KeyStrokeRecord& Store::KeyStroke() { return impl_->keyStroke; }
OldMacroRecord& Store::OldMacro() { return impl_->oldMacro; }
EditorRecord& Store::Editor() { return impl_->editor; }
const void* Store::Buffer(File file) const { return impl_->BufferOf(file); }

int Store::OpenFile(File file, OpenMode mode) {
  Impl& m = *impl_;
  DeclState& st = m.State(file);
  if (st.open) return m.Fail(kFileAlreadyOpen);
  const int recover = std::exchange(st.recoverSeconds, 0);
  Attachment* a = m.AttachmentOf(file);
  if (!a) {
    if (recover > 0) sqlite3_busy_timeout(m.Db(), recover * 1000);
    int code = m.Attach(file, false);
    if (code == kNoError) code = m.CheckLayout(file);
    sqlite3_busy_timeout(m.Db(), kBusyMillis);
    if (code != kNoError && !m.AttachmentOf(file)) return code;
    if (code != kNoError) return m.KeepingError([&] { m.Detach(DeclarationOf(file).schema); });
    a = m.AttachmentOf(file);
  }
  ++a->users;
  st = DeclState{};
  st.open = true;
  st.mode = mode;
  return m.Ok();
}

int Store::CloseFile(File file) {
  Impl& m = *impl_;
  DeclState& st = m.State(file);
  if (!st.open) return m.Fail(kFileNotOpen);
  m.EndCursor(m.passes[static_cast<int>(file)]);
  Attachment* a = m.AttachmentOf(file);
  if (a && --a->users == 0 && m.Detach(DeclarationOf(file).schema) != kNoError) {
    ++a->users;
    return m.error;
  }
  st.open = false;
  st.rid.reset();
  return m.Ok();
}

bool Store::IsOpen(File file) const { return impl_->State(file).open; }

int Store::CreateFile(File file) {
  if (!DeclarationOf(file).layout->mayCreate) return impl_->Fail(kCannotCreate);
  return CreateLibraryFile(file);
}

int Store::CreateLibraryFile(File file) {
  Impl& m = *impl_;
  if (m.AttachmentOf(file)) return m.Fail(kAccessDenied);
  if (m.Attach(file, true) != kNoError) return m.error;
  const SqlText& sql = m.Sql(file);
  int rc = m.Exec(sql.setApplicationId);
  if (rc == SQLITE_OK) rc = m.Exec(sql.setUserVersion);
  if (rc == SQLITE_OK) rc = m.Exec("SAVEPOINT create_file");
  if (rc == SQLITE_OK) rc = m.Exec(sql.createTable);
  if (rc == SQLITE_OK) rc = m.Exec(sql.createState);
  if (rc == SQLITE_OK) rc = m.Exec("INSERT INTO \"" + DeclarationOf(file).schema + "\".kwimp_state VALUES(0)");
  for (const auto& k : sql.keys)
    if (rc == SQLITE_OK) rc = m.Exec(k.createIndex);
  if (rc == SQLITE_OK) rc = m.Exec("RELEASE create_file");
  const std::string& schema = DeclarationOf(file).schema;
  if (rc == SQLITE_OK) {
    m.Detach(schema);
    return m.Ok();
  }
  m.FailSql(rc);
  const auto path = m.AttachmentOf(file)->path;
  return m.KeepingError([&] {
    m.Detach(schema);
    std::error_code ec;
    std::filesystem::remove(path, ec);
  });
}

int Store::RemoveFile(File file) {
  Impl& m = *impl_;
  if (m.AttachmentOf(file)) return m.Fail(kAccessDenied);
  std::error_code ec;
  const auto path = m.Resolve(file);
  if (!std::filesystem::exists(path, ec)) return m.Fail(kFileNotFound);
  if (!std::filesystem::remove(path, ec)) return m.Fail(kAccessDenied);
  return m.Ok();
}

int Store::RebuildKeys(File file) {
  Impl& m = *impl_;
  const bool wasAttached = m.AttachmentOf(file) != nullptr;
  if (!wasAttached && m.Attach(file, false) != kNoError) return m.error;
  const SqlText& sql = m.Sql(file);
  m.EndCursorsOf(DeclarationOf(file).schema);
  int rc = m.Exec("SAVEPOINT rebuild_keys");
  for (const auto& k : sql.keys)
    if (rc == SQLITE_OK) rc = m.Exec(k.dropIndex);
  for (const auto& k : sql.keys)
    if (rc == SQLITE_OK) rc = m.Exec(k.createIndex);
  if (rc == SQLITE_OK) rc = m.Exec(sql.clearMark);
  if (rc == SQLITE_OK) rc = m.Exec("RELEASE rebuild_keys");
  if (rc != SQLITE_OK) {
    if (rc == SQLITE_NOTADB)
      m.Fail(kInvalidDeclaration);
    else
      m.FailSql(rc);
    m.Exec("ROLLBACK TO rebuild_keys");
    m.Exec("RELEASE rebuild_keys");
  } else {
    m.Ok();
    if (auto* a = m.AttachmentOf(file)) a->rebuildMark = false;
  }
  m.FinalizeAll();  // the schema changed under the cached statements
  return m.KeepingError([&] {
    if (!wasAttached) m.Detach(DeclarationOf(file).schema);
  });
}

int Store::SendOption(File file, std::string_view option) {
  const std::string opt = text::Upper(text::Trim(option));
  if (opt.rfind("RECOVER=", 0) == 0) {
    int seconds = 0;
    for (char c : opt.substr(8))
      if (c >= '0' && c <= '9') seconds = std::min(seconds * 10 + (c - '0'), 3600);
    impl_->State(file).recoverSeconds = seconds;
  }
  // QUICKSCAN=on/off: SQLite reads ahead on its own; accepted and ignored.
  return impl_->Ok();
}

std::string Store::FileName(File file) const { return DeclarationOf(file).layout->declaredName; }
std::filesystem::path Store::PathOf(File file) const { return impl_->Resolve(file); }

// ---- Store: transactions -------------------------------------------------------------------

// BEGIN IMMEDIATE would lock every attached file; the transaction takes the write lock of the
// files it names only, each within what is left of the wait. Files it does not name are locked
// when it first writes to them. The commit over several files stays all-or-nothing through the
// super-journal beside the connection's main database file.
int Store::BeginTransaction(int seconds, std::initializer_list<File> files) {
  Impl& m = *impl_;
  for (File f : files)
    if (!m.State(f).open) return m.Fail(kFileNotOpen);
  int rc = m.Exec("BEGIN DEFERRED");
  if (rc != SQLITE_OK) return m.FailSql(rc);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
  for (File f : files) {
    // An unfinished pass holds a read lock on its file, and SQLite does not wait to turn a read
    // lock into a write lock.
    m.EndCursorsOf(DeclarationOf(f).schema);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    sqlite3_busy_timeout(m.Db(), static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    sqlite3_stmt* s = m.Prepared(m.Sql(f).lockForWrite, rc);
    if (s) {
      rc = sqlite3_step(s);
      sqlite3_reset(s);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) break;
  }
  sqlite3_busy_timeout(m.Db(), kBusyMillis);
  if (rc == SQLITE_OK) {
    m.declsAtBegin = m.decls;
    return m.Ok();
  }
  m.FailSql(rc);
  return m.KeepingError([&] { m.Exec("ROLLBACK"); });
}

int Store::Commit() {
  Impl& m = *impl_;
  const int rc = m.Exec("COMMIT");
  for (auto& [id, pass] : m.passes) m.EndCursor(pass);
  return rc == SQLITE_OK ? m.Ok() : m.FailSql(rc);
}

int Store::Rollback() {
  Impl& m = *impl_;
  for (auto& [id, pass] : m.passes) m.EndCursor(pass);
  const int rc = m.Exec("ROLLBACK");
  for (auto& [schema, a] : m.attached) a.writes = ++m.changes;
  // Rewrites undone are rewrites no declaration has seen: a record it still holds is back at
  // the revision it had then.
  for (int i = 0; i < kFileCount; ++i) {
    DeclState& now = m.decls[i];
    const DeclState& then = m.declsAtBegin[i];
    if (now.rid && now.rid == then.rid && now.rev > then.rev) now.rev = then.rev;
  }
  return rc == SQLITE_OK ? m.Ok() : m.FailSql(rc);
}

bool Store::InTransaction() const { return impl_->connection.db && sqlite3_get_autocommit(impl_->connection.db) == 0; }

void Store::ReleaseCursors() {
  for (auto& [id, pass] : impl_->passes) impl_->EndCursor(pass);
}

int Store::ErrorCode() const { return impl_->error; }
std::string Store::Error() const { return ErrorText(impl_->error); }
int Store::OwnErrorCode() const { return impl_->ownError; }
std::string Store::OwnError() const { return impl_->ownText; }

std::string Store::ErrorWithCode() const {
  return ErrorCode() == kFileSystemError ? OwnError() + " (" + std::to_string(OwnErrorCode()) + ")"
                                         : Error() + " (" + std::to_string(ErrorCode()) + ")";
}

}  // namespace kwimp::store
