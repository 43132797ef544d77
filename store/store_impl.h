#pragma once
// The inside of Store, shared by its source files.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/connection.h"
#include "store/layout.h"
#include "store/sql_text.h"
#include "store/store.h"

namespace kwimp::store {

// One file ATTACHed to the connection, shared by the declarations of that file.
struct Attachment {
  int users = 0;
  // Changed by every write, from a counter of the whole store, so that passes know to re-seek
  // and a file attached again never repeats a value an earlier attachment had.
  std::uint64_t writes = 0;
  bool rebuildMark = false;  // keys dropped by AppendRecord, not yet rebuilt
  std::filesystem::path path;
  std::uintmax_t cacheKib = 0;  // the page cache's ceiling as last set
};

// A prepared pass. After a record is read the pass goes on after that record's key value.
struct Pass {
  enum class Order { kNone, kKey, kFile };
  enum class From { kEnds, kAt, kAfter };
  Order order = Order::kNone;
  File file = File::Kind;
  int key = 0;
  From from = From::kEnds;
  std::vector<Value> values;  // key values (shadowed) to seek from
  std::int64_t rid = 0;
  sqlite3_stmt* cursor = nullptr;
  const std::string* cursorText = nullptr;  // the SQL `cursor` was prepared from
  // The last cursor ended, kept reset so that the next seek with the same text (after every
  // write, or at every tick) is not prepared again.
  sqlite3_stmt* spare = nullptr;
  const std::string* spareText = nullptr;
  int direction = 0;  // of the open cursor: +1 next, -1 previous
  std::uint64_t writesSeen = 0;
  std::int64_t lastRid = 0;  // record read last, 0 before any
};

struct DeclState {
  bool open = false;
  OpenMode mode = OpenMode::kShared;
  std::optional<std::int64_t> rid;  // current record
  std::int64_t rev = 0;             // its revision when read
  int recoverSeconds = 0;           // from "Recover=N", for the next open
};

struct Store::Impl {
  // Opened by the first statement (Db), so a store that opens no file leaves no file behind.
  Connection connection;
  std::filesystem::path directory;
  std::map<std::string, Attachment> attached;
  std::array<Attachment*, kFileCount> attachmentOf{};  // into `attached`, by declaration
  std::array<DeclState, kFileCount> decls{};
  // The declarations as the running transaction found them, for its rollback.
  std::array<DeclState, kFileCount> declsAtBegin{};
  std::map<int, Pass> passes;  // 0..5 the declarations' own, views above
  int nextView = 100;
  std::uint64_t changes = 0;  // the source of Attachment::writes
  std::map<std::string, sqlite3_stmt*> cache;
  std::array<std::vector<sqlite3_stmt*>, kFileCount> equalByKey{};  // owned by `cache`

  int error = 0;
  int ownError = 0;
  std::string ownText;

  KindRecord kind, kind2;
  MacroRecord macro;
  MacroKindRecord macroKind;
  KeyStrokeRecord keyStroke;
  OldMacroRecord oldMacro;
  EditorRecord editor;

  ~Impl();
  sqlite3* Db();
  void* BufferOf(File file);
  DeclState& State(File file) { return decls[static_cast<std::size_t>(file)]; }
  Attachment* AttachmentOf(File file);
  void LinkAttachments();  // after `attached` changed
  const SqlText& Sql(File file);

  int Ok();
  int Fail(int code);
  int FailSql(int rc);  // maps SQLite's result to a store error
  int FailOwn(int ownCode, std::string text);  // 90 with the store's own code and text
  int FailCannotOpen(const std::filesystem::path& path);
  // Runs a clean-up after a failure and returns that failure, whatever the clean-up met.
  template <class CleanUp>
  int KeepingError(CleanUp cleanUp) {
    const int code = error, own = ownError;
    std::string text = ownText;
    cleanUp();
    error = code;
    ownError = own;
    ownText = std::move(text);
    return code;
  }

  // Statements: a cached one for fixed texts; Reset after use.
  sqlite3_stmt* Prepared(const std::string& sql, int& rc);
  int Exec(const std::string& sql);  // statements without values
  void FinalizeAll();                // before DETACH
  void EndCursor(Pass& pass);     // releases its read lock; the statement is kept as spare
  void FinalizePass(Pass& pass);  // also drops the spare
  // The keyed read of one key, prepared once per connection schema.
  sqlite3_stmt* EqualStatement(File file, int key, int& rc);
  void EndCursorsOf(const std::string& schema);
  void NoteWrite(File file);

  std::filesystem::path Resolve(File file) const;
  int Attach(File file, bool create);
  // Grows the file's page cache to hold it whole; a pass checks again as it starts, since an
  // import grows a file long after its opening.
  void SizePageCache(const std::string& schema);
  int Detach(const std::string& schema);
  int CheckLayout(File file);

  // Records
  void BindFields(sqlite3_stmt* s, File file, int first);
  void LoadRecord(sqlite3_stmt* s, File file);  // columns rid, rev, fields
  std::vector<Value> KeyValues(File file, int key, const void* record) const;
  void KeyValuesInto(File file, int key, const void* record, std::vector<Value>& out) const;
  void KeyValuesOfRow(sqlite3_stmt* s, File file, int key, std::vector<Value>& out);
  std::vector<Value> keyScratch;  // the key values of the last keyed read
  bool AllBlank(const std::vector<Value>& values) const;
  int BindValues(sqlite3_stmt* s, const std::vector<Value>& values, int first);
  int StepPass(Pass& pass, int direction);
  int NeedOpen(File file);
  sqlite3_stmt* ForCurrent(File file, const std::string& sql);
  int ReadRow(sqlite3_stmt* s, File file);
  int ReadByKey(const KeyRef& key);  // the first record with the buffer's key value
  std::int64_t Count(File file, const std::string& sql, std::optional<std::int64_t> rid);
};

}  // namespace kwimp::store
