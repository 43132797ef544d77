// Reading and writing records: passes, keyed reads, positions, adds, rewrites and deletes.
#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <utility>

#include "store/errors.h"
#include "store/store.h"
#include "store/store_impl.h"

namespace kwimp::store {
namespace {

constexpr std::int64_t kLowestRid = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestRid = std::numeric_limits<std::int64_t>::max();

std::int64_t Clamp(const FieldDef& f, std::int64_t v) {
  switch (f.type) {
    case FieldType::kDecimal: return std::clamp(v, -kDecimalMax, kDecimalMax);
    case FieldType::kLong:
      return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case FieldType::kByte: return std::clamp<std::int64_t>(v, 0, 255);
    case FieldType::kText: break;
  }
  return v;
}

// A field's value as it is stored: texts cut to width without trailing blanks.
Value StoredValue(const FieldDef& f, const void* record) {
  Value v = f.get(record);
  if (f.type == FieldType::kText) return Stored(std::get<std::string>(v), f.width);
  return Clamp(f, std::get<std::int64_t>(v));
}

void Bind(sqlite3_stmt* s, int index, const Value& v) {
  if (const auto* t = std::get_if<std::string>(&v))
    sqlite3_bind_text(s, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
  else
    sqlite3_bind_int64(s, index, std::get<std::int64_t>(v));
}

// A text column as stored. Most fields of a record are empty, and asking for the length first
// spares them the call for the text itself (the columns are TEXT, so no conversion runs between).
std::string_view ColumnText(sqlite3_stmt* s, int col) {
  const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, col));
  if (n == 0) return {};
  return {reinterpret_cast<const char*>(sqlite3_column_text(s, col)), n};
}

std::optional<std::int64_t> ParsePosition(std::string_view position) {
  std::int64_t rid = 0;
  const auto* end = position.data() + position.size();
  auto [p, ec] = std::from_chars(position.data(), end, rid);
  if (ec != std::errc() || p != end) return std::nullopt;
  return rid;
}

}  // namespace

void Store::Impl::BindFields(sqlite3_stmt* s, File file, int first) {
  const Layout& layout = *DeclarationOf(file).layout;
  const void* record = BufferOf(file);
  int i = first;
  for (const auto& f : layout.fields) Bind(s, i++, StoredValue(f, record));
  for (int p : Sql(file).shadowed) {
    const auto& f = layout.fields[static_cast<std::size_t>(p)];
    Bind(s, i++, Shadow(std::get<std::string>(StoredValue(f, record))));
  }
}

void Store::Impl::LoadRecord(sqlite3_stmt* s, File file) {
  const Layout& layout = *DeclarationOf(file).layout;
  void* record = BufferOf(file);
  int col = 2;
  for (const auto& f : layout.fields) {
    if (f.type == FieldType::kText) {
      const std::string_view t = ColumnText(s, col);
      std::string& field = f.text(record);
      if (t.empty())
        field.clear();  // most fields: cheaper than an assignment of nothing
      else
        field.assign(t);
    } else {
      f.set(record, Clamp(f, sqlite3_column_int64(s, col)));
    }
    ++col;
  }
  DeclState& st = State(file);
  st.rid = sqlite3_column_int64(s, 0);
  st.rev = sqlite3_column_int64(s, 1);
}

std::vector<Value> Store::Impl::KeyValues(File file, int key, const void* record) const {
  std::vector<Value> out;
  KeyValuesInto(file, key, record, out);
  return out;
}

// Overwrites `out` in place: every keyed read takes the key from the buffer, and reusing the
// strings' storage spares an allocation per read.
void Store::Impl::KeyValuesInto(File file, int key, const void* record, std::vector<Value>& out) const {
  const Layout& layout = *DeclarationOf(file).layout;
  const auto& parts = layout.keys[static_cast<std::size_t>(key)].parts;
  out.resize(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& f = layout.fields[static_cast<std::size_t>(parts[i])];
    if (f.type != FieldType::kText) {
      out[i] = StoredValue(f, record);
      continue;
    }
    if (!std::holds_alternative<std::string>(out[i])) out[i] = std::string();
    ShadowInto(f.text(const_cast<void*>(record)), f.width, std::get<std::string>(out[i]));
  }
}

// The key of the row a pass has just loaded: numbers from the buffer, texts from the shadow
// columns the pass reads after the fields, as the index holds them.
void Store::Impl::KeyValuesOfRow(sqlite3_stmt* s, File file, int key, std::vector<Value>& out) {
  const Layout& layout = *DeclarationOf(file).layout;
  const auto& parts = layout.keys[static_cast<std::size_t>(key)].parts;
  out.resize(parts.size());
  int col = 2 + static_cast<int>(layout.fields.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& f = layout.fields[static_cast<std::size_t>(parts[i])];
    if (f.type != FieldType::kText) {
      out[i] = StoredValue(f, BufferOf(file));
      continue;
    }
    if (!std::holds_alternative<std::string>(out[i])) out[i] = std::string();
    std::get<std::string>(out[i]).assign(ColumnText(s, col++));
  }
}

bool Store::Impl::AllBlank(const std::vector<Value>& values) const {
  return std::all_of(values.begin(), values.end(), [](const Value& v) {
    const auto* t = std::get_if<std::string>(&v);
    return t ? t->empty() : std::get<std::int64_t>(v) == 0;
  });
}

int Store::Impl::BindValues(sqlite3_stmt* s, const std::vector<Value>& values, int first) {
  for (const auto& v : values) Bind(s, first++, v);
  return first;
}

// One cursor per pass; it is opened again, from the last record read, when the direction
// changes or the file was written since.
int Store::Impl::StepPass(Pass& p, int direction) {
  if (NeedOpen(p.file) != kNoError) return error;
  if (p.order == Pass::Order::kNone) return Fail(kRecordNotAvailable);
  Attachment* a = AttachmentOf(p.file);
  if (p.cursor && (p.direction != direction || p.writesSeen != a->writes)) EndCursor(p);
  if (!p.cursor) {
    if (p.from == Pass::From::kEnds) SizePageCache(DeclarationOf(p.file).schema);
    const SqlText& sql = Sql(p.file);
    const bool up = direction > 0;
    const std::string* text = nullptr;
    std::vector<Value> bound;
    std::optional<std::int64_t> rid;  // the last bound value
    if (p.order == Pass::Order::kFile) {
      if (p.from == Pass::From::kEnds) {
        text = up ? &sql.fileFirst : &sql.fileLast;
      } else {
        text = up ? &sql.fileAfter : &sql.fileBefore;
        rid = p.rid;
      }
    } else {
      const KeySql& k = sql.keys[static_cast<std::size_t>(p.key)];
      if (p.from == Pass::From::kEnds) {
        text = up ? &k.first : &k.last;
      } else {
        bound = p.values;
        if (p.from == Pass::From::kAt) {
          text = up ? &k.from : &k.upTo;
          rid = up ? kLowestRid : kHighestRid;
        } else {
          text = up ? &k.after : &k.before;
          rid = p.rid;
        }
      }
    }
    if (p.spare && p.spareText == text) {
      p.cursor = std::exchange(p.spare, nullptr);
      p.spareText = nullptr;
    } else {
      const int rc = sqlite3_prepare_v3(Db(), text->c_str(), -1, SQLITE_PREPARE_PERSISTENT, &p.cursor, nullptr);
      if (rc != SQLITE_OK) return FailSql(rc);
    }
    p.cursorText = text;
    const int next = BindValues(p.cursor, bound, 1);
    if (rid) sqlite3_bind_int64(p.cursor, next, *rid);
    p.direction = direction;
    p.writesSeen = a->writes;
  }
  const int rc = sqlite3_step(p.cursor);
  if (rc == SQLITE_ROW) {
    LoadRecord(p.cursor, p.file);
    p.rid = p.lastRid = sqlite3_column_int64(p.cursor, 0);
    if (p.order == Pass::Order::kKey) KeyValuesOfRow(p.cursor, p.file, p.key, p.values);
    p.from = Pass::From::kAfter;
    return Ok();
  }
  const int code = rc == SQLITE_DONE ? Fail(kRecordNotAvailable) : FailSql(rc);
  EndCursor(p);
  return code;
}

// The statement `sql` with the current record's id bound first, or null with the error set.
sqlite3_stmt* Store::Impl::ForCurrent(File file, const std::string& sql) {
  if (NeedOpen(file) != kNoError) return nullptr;
  if (!State(file).rid) return Fail(kRecordNotAvailable), nullptr;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = Prepared(sql, rc);
  if (!s) return FailSql(rc), nullptr;
  return s;
}

// Steps a bound single-record query into the buffer; 35 when it finds none.
int Store::Impl::ReadRow(sqlite3_stmt* s, File file) {
  const int rc = sqlite3_step(s);
  int code = kNoError;
  if (rc == SQLITE_ROW) {
    LoadRecord(s, file);
    code = Ok();
  } else {
    code = rc == SQLITE_DONE ? Fail(kRecordNotFound) : FailSql(rc);
  }
  sqlite3_reset(s);
  return code;
}

std::int64_t Store::Impl::Count(File file, const std::string& sql, std::optional<std::int64_t> rid) {
  if (NeedOpen(file) != kNoError) return 0;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = Prepared(sql, rc);
  if (!s) return FailSql(rc), 0;
  if (rid) sqlite3_bind_int64(s, 1, *rid);
  rc = sqlite3_step(s);
  const std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_reset(s);
  if (rc != SQLITE_ROW) FailSql(rc);
  return n;
}

int Store::Impl::ReadByKey(const KeyRef& k) {
  std::vector<Value>& values = keyScratch;
  KeyValuesInto(k.file, k.index, BufferOf(k.file), values);
  const KeyDef& def = DeclarationOf(k.file).layout->keys[static_cast<std::size_t>(k.index)];
  if (def.optional && AllBlank(values)) return Fail(kRecordNotFound);
  int rc = SQLITE_OK;
  sqlite3_stmt* s = EqualStatement(k.file, k.index, rc);
  if (!s) return FailSql(rc);
  BindValues(s, values, 1);
  return ReadRow(s, k.file);
}

// ---- passes --------------------------------------------------------------------------------

int Store::SetToKey(Key key) {
  const KeyRef& k = KeyOf(key);
  if (impl_->NeedOpen(k.file) != kNoError) return impl_->error;
  Pass& p = impl_->passes[static_cast<int>(k.file)];
  impl_->EndCursor(p);
  p.order = Pass::Order::kKey;
  p.key = k.index;
  p.from = Pass::From::kEnds;
  return impl_->Ok();
}

int Store::SetAtKey(Key key) {
  if (SetToKey(key) != kNoError) return impl_->error;
  const KeyRef& k = KeyOf(key);
  Pass& p = impl_->passes[static_cast<int>(k.file)];
  p.from = Pass::From::kAt;
  p.values = impl_->KeyValues(k.file, k.index, impl_->BufferOf(k.file));
  return impl_->Ok();
}

int Store::SetToFile(File file) {
  if (impl_->NeedOpen(file) != kNoError) return impl_->error;
  Pass& p = impl_->passes[static_cast<int>(file)];
  impl_->EndCursor(p);
  p.order = Pass::Order::kFile;
  p.from = Pass::From::kEnds;
  return impl_->Ok();
}

int Store::ReadNext(File file) { return impl_->StepPass(impl_->passes[static_cast<int>(file)], +1); }
int Store::ReadPrevious(File file) { return impl_->StepPass(impl_->passes[static_cast<int>(file)], -1); }

// ---- keyed reads ---------------------------------------------------------------------------

// A keyed read that finds nothing leaves no current record, so that a rewrite after it cannot
// land on the record read before.
int Store::GetByKey(Key key) {
  Impl& m = *impl_;
  const KeyRef& k = KeyOf(key);
  if (m.NeedOpen(k.file) != kNoError) return m.error;
  const int code = m.ReadByKey(k);
  if (code != kNoError) m.State(k.file).rid.reset();
  return code;
}

bool Store::IsDuplicate(Key key) {
  Impl& m = *impl_;
  const KeyRef& k = KeyOf(key);
  if (m.NeedOpen(k.file) != kNoError) return false;
  const auto values = m.KeyValues(k.file, k.index, m.BufferOf(k.file));
  const KeyDef& def = DeclarationOf(k.file).layout->keys[static_cast<std::size_t>(k.index)];
  if (def.optional && m.AllBlank(values)) return false;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = m.Prepared(m.Sql(k.file).keys[static_cast<std::size_t>(k.index)].duplicate, rc);
  if (!s) return m.FailSql(rc), false;
  const int next = m.BindValues(s, values, 1);
  sqlite3_bind_int64(s, next, m.State(k.file).rid.value_or(0));
  rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return m.FailSql(rc), false;
  m.Ok();
  return rc == SQLITE_ROW;
}

void Store::ForgetCurrent(File file) { impl_->State(file).rid.reset(); }

std::string Store::PositionOf(File file) const {
  const auto& rid = impl_->State(file).rid;
  return rid ? std::to_string(*rid) : std::string();
}

std::string Store::PositionOf(Key key) const { return PositionOf(KeyOf(key).file); }

namespace {

// The statement that selects the record at `position`, ready to step; null with the error set.
sqlite3_stmt* SelectAt(Store::Impl& m, File file, std::string_view position) {
  if (m.NeedOpen(file) != kNoError) return nullptr;
  const auto rid = ParsePosition(position);
  if (!rid) return m.Fail(kRecordNotFound), nullptr;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = m.Prepared(m.Sql(file).byRid, rc);
  if (!s) return m.FailSql(rc), nullptr;
  sqlite3_bind_int64(s, 1, *rid);
  return s;
}

}  // namespace

int Store::ReadAtPosition(File file, std::string_view position) {
  sqlite3_stmt* s = SelectAt(*impl_, file, position);
  return s ? impl_->ReadRow(s, file) : impl_->error;
}

int Store::HasRecordAt(File file, std::string_view position) {
  Impl& m = *impl_;
  sqlite3_stmt* s = SelectAt(m, file, position);
  if (!s) return m.error;
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc == SQLITE_ROW) return m.Ok();
  return rc == SQLITE_DONE ? m.Fail(kRecordNotFound) : m.FailSql(rc);
}

int Store::ReadAtPosition(Key key, std::string_view position) {
  const KeyRef& k = KeyOf(key);
  if (ReadAtPosition(k.file, position) != kNoError) return impl_->error;
  Pass& p = impl_->passes[static_cast<int>(k.file)];
  impl_->EndCursor(p);
  p.order = Pass::Order::kKey;
  p.key = k.index;
  p.from = Pass::From::kAfter;
  p.values = impl_->KeyValues(k.file, k.index, impl_->BufferOf(k.file));
  p.rid = *impl_->State(k.file).rid;
  return impl_->Ok();
}

// Every rewrite is tested against the revision read, so WatchForChanges needs no state.
void Store::WatchForChanges(File) {}

// ---- writes --------------------------------------------------------------------------------

int Store::AddRecord(File file) {
  Impl& m = *impl_;
  if (m.NeedOpen(file) != kNoError) return m.error;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = m.Prepared(m.Sql(file).insert, rc);
  if (!s) return m.FailSql(rc);
  m.BindFields(s, file, 1);
  rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return m.FailSql(rc);
  m.State(file).rid = sqlite3_last_insert_rowid(m.Db());
  m.State(file).rev = 0;
  m.NoteWrite(file);
  return m.Ok();
}

// The first append drops the keys and marks the file, so a crash before RebuildKeys is seen
// at the next opening.
int Store::AppendRecord(File file) {
  Impl& m = *impl_;
  if (m.NeedOpen(file) != kNoError) return m.error;
  Attachment* a = m.AttachmentOf(file);
  if (!a->rebuildMark) {
    m.EndCursorsOf(DeclarationOf(file).schema);
    const SqlText& sql = m.Sql(file);
    int rc = m.Exec("SAVEPOINT drop_keys");
    if (rc == SQLITE_OK) rc = m.Exec(sql.setMark);
    for (const auto& k : sql.keys)
      if (rc == SQLITE_OK) rc = m.Exec(k.dropIndex);
    if (rc == SQLITE_OK) rc = m.Exec("RELEASE drop_keys");
    if (rc != SQLITE_OK) {
      m.FailSql(rc);
      m.Exec("ROLLBACK TO drop_keys");
      m.Exec("RELEASE drop_keys");
      m.FinalizeAll();
      return m.error;
    }
    m.FinalizeAll();
    a->rebuildMark = true;
  }
  return AddRecord(file);
}

int Store::PutRecord(File file) {
  Impl& m = *impl_;
  sqlite3_stmt* s = m.ForCurrent(file, m.Sql(file).update);
  if (!s) return m.error;
  DeclState& st = m.State(file);
  int rc = SQLITE_OK;
  const int layoutCount = static_cast<int>(DeclarationOf(file).layout->fields.size() + m.Sql(file).shadowed.size());
  m.BindFields(s, file, 1);
  sqlite3_bind_int64(s, layoutCount + 1, *st.rid);
  sqlite3_bind_int64(s, layoutCount + 2, st.rev);
  rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return m.FailSql(rc);
  if (sqlite3_changes(m.Db()) == 0) {
    // Gone, or rewritten by someone else since it was read.
    sqlite3_stmt* q = m.Prepared(m.Sql(file).byRid, rc);
    if (!q) return m.FailSql(rc);
    sqlite3_bind_int64(q, 1, *st.rid);
    rc = sqlite3_step(q);
    sqlite3_reset(q);
    return m.Fail(rc == SQLITE_ROW ? kRecordChanged : kRecordNotFound);
  }
  // The other declaration of the file (Kind2 beside Kind) knows of this rewrite when it had
  // seen the record as it was: a change by this process is no change by another station.
  for (int i = 0; i < kFileCount; ++i) {
    const File view = static_cast<File>(i);
    DeclState& other = m.State(view);
    if (view != file && DeclarationOf(view).schema == DeclarationOf(file).schema && other.rid == st.rid &&
        other.rev == st.rev)
      ++other.rev;
  }
  ++st.rev;
  m.NoteWrite(file);
  return m.Ok();
}

int Store::DeleteRecord(File file) {
  Impl& m = *impl_;
  sqlite3_stmt* s = m.ForCurrent(file, m.Sql(file).remove);
  if (!s) return m.error;
  DeclState& st = m.State(file);
  sqlite3_bind_int64(s, 1, *st.rid);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return m.FailSql(rc);
  if (sqlite3_changes(m.Db()) == 0) return m.Fail(kRecordNotFound);
  st.rid.reset();
  m.NoteWrite(file);
  return m.Ok();
}

void Store::ClearRecord(File file) {
  switch (file) {
    case File::Kind: impl_->kind = {}; break;
    case File::Kind2: impl_->kind2 = {}; break;
    case File::Macro: impl_->macro = {}; break;
    case File::MacroKind: impl_->macroKind = {}; break;
    case File::KeyStroke: impl_->keyStroke = {}; break;
    case File::OldMacro: impl_->oldMacro = {}; break;
    case File::Editor: impl_->editor = {}; break;
  }
}

// ---- sizes ---------------------------------------------------------------------------------

std::int64_t Store::RecordCount(File file) { return impl_->Count(file, impl_->Sql(file).count, std::nullopt); }

std::int64_t Store::FileSize(File file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(impl_->Resolve(file), ec);
  if (ec) return impl_->Fail(kFileNotFound), 0;
  impl_->Ok();
  return static_cast<std::int64_t>(size);
}

std::uint64_t Store::OwnChanges(File file) {
  const Attachment* a = impl_->NeedOpen(file) == kNoError ? impl_->AttachmentOf(file) : nullptr;
  return a ? a->writes : 0;
}

std::int64_t Store::OutsideChanges(File file) {
  Impl& m = *impl_;
  if (m.NeedOpen(file) != kNoError) return 0;
  int rc = SQLITE_OK;
  sqlite3_stmt* s = m.Prepared(m.Sql(file).dataVersion, rc);
  if (!s) return m.FailSql(rc), 0;
  rc = sqlite3_step(s);
  const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_reset(s);
  if (rc != SQLITE_ROW) return m.FailSql(rc), 0;
  m.Ok();
  return version;
}

std::int64_t Store::RecordNumber(File file) {
  const auto& rid = impl_->State(file).rid;
  return rid ? impl_->Count(file, impl_->Sql(file).countUpTo, rid) : 0;
}

// ---- list views ----------------------------------------------------------------------------

ListView::ListView(Store& store, Key key) : store_(store), key_(key) {}

ListView::~ListView() {
  if (pass_ < 0) return;
  store_.impl_->FinalizePass(store_.impl_->passes[pass_]);
  store_.impl_->passes.erase(pass_);
}

int ListView::Open() {
  Store::Impl& m = *store_.impl_;
  const KeyRef& k = KeyOf(key_);
  if (m.NeedOpen(k.file) != kNoError) return m.error;
  if (pass_ < 0) pass_ = m.nextView++;
  Pass& p = m.passes[pass_];
  m.FinalizePass(p);
  p = Pass{};
  p.order = Pass::Order::kKey;
  p.file = k.file;
  p.key = k.index;
  return m.Ok();
}

int ListView::ReadNext() {
  if (pass_ < 0) return store_.impl_->Fail(kFileNotOpen);
  return store_.impl_->StepPass(store_.impl_->passes[pass_], +1);
}

int ListView::ReadPrevious() {
  if (pass_ < 0) return store_.impl_->Fail(kFileNotOpen);
  return store_.impl_->StepPass(store_.impl_->passes[pass_], -1);
}

std::string ListView::Position() const {
  if (pass_ < 0) return {};
  const auto rid = store_.impl_->passes[pass_].lastRid;
  return rid ? std::to_string(rid) : std::string();
}

int ListView::ResetTo(std::string_view position) {
  if (pass_ < 0 && Open() != kNoError) return store_.ErrorCode();
  const KeyRef& k = KeyOf(key_);
  if (store_.ReadAtPosition(k.file, position) != kNoError) return store_.ErrorCode();
  Store::Impl& m = *store_.impl_;
  Pass& p = m.passes[pass_];
  m.EndCursor(p);
  p.from = Pass::From::kAt;
  p.values = m.KeyValues(k.file, k.index, m.BufferOf(k.file));
  return m.Ok();
}

}  // namespace kwimp::store
