/*
 * Turns a declaration's fields and keys into the SQL texts the store prepares, without touching a
 * database. MakeSql first finds which text fields need a shadow column, builds the column lists
 * from that, then writes the statements for the whole file and finally one KeySql for each key.
 * The lists fix the order of the placeholders, so code that binds values must follow the same
 * order.
 */
#include "store/sql_text.h"

#include <set>

namespace kwimp::store {
namespace {

std::string Quote(const std::string& name) { return "\"" + name + "\""; }

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

// Params(3) gives "?,?,?" and Params(0) an empty string.
std::string Params(std::size_t n) { return Join(std::vector<std::string>(n, "?"), ","); }

// Text fields that some key orders by get a shadow column.
std::set<int> ShadowedFields(const Layout& layout) {
  // The set keeps a field used by several keys to one shadow column and sorts by field index, not
  // by key order.
  std::set<int> out;
  for (const auto& k : layout.keys)
    for (int p : k.parts)
      if (layout.fields[static_cast<std::size_t>(p)].type == FieldType::kText) out.insert(p);
  return out;
}

// True for a part that holds something; text is judged by its shadow column, the one the index
// covers.
std::string BlankTest(const FieldDef& f) {
  return f.type == FieldType::kText ? KeyColumn(f) + " <> ''" : Quote(f.name) + " <> 0";
}

}  // namespace

std::string KeyColumn(const FieldDef& field) {
  return field.type == FieldType::kText ? Quote("k_" + field.name) : Quote(field.name);
}

SqlText MakeSql(const Declaration& d) {
  const Layout& layout = *d.layout;
  const std::string table = Quote(d.schema) + ".rec";
  const std::set<int> shadowed = ShadowedFields(layout);
  SqlText s;
  s.shadowed.assign(shadowed.begin(), shadowed.end());

  std::vector<std::string> fieldCols, defs, assigns;
  // These names stay unquoted because CheckLayout compares them, order included, with what SQLite
  // reports; they must grow in step with defs.
  s.expectedColumns = {"rid", "rev"};
  // AUTOINCREMENT keeps SQLite from giving a deleted record's rid to a later one.
  defs = {"rid INTEGER PRIMARY KEY AUTOINCREMENT", "rev INTEGER NOT NULL DEFAULT 0"};
  for (const auto& f : layout.fields) {
    fieldCols.push_back(Quote(f.name));
    s.expectedColumns.push_back(f.name);
    const bool text = f.type == FieldType::kText;
    defs.push_back(Quote(f.name) + (text ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0"));
  }
  std::vector<std::string> allCols = fieldCols;
  for (int p : shadowed) {
    const auto& f = layout.fields[static_cast<std::size_t>(p)];
    allCols.push_back(KeyColumn(f));
    s.expectedColumns.push_back("k_" + f.name);
    defs.push_back(KeyColumn(f) + " TEXT NOT NULL DEFAULT ''");
  }
  for (const auto& c : allCols) assigns.push_back(c + "=?");

  s.createTable = "CREATE TABLE " + table + "(" + Join(defs, ", ") + ")";
  s.createState = "CREATE TABLE " + Quote(d.schema) + ".kwimp_state(rebuild INTEGER NOT NULL)";
  s.readMark = "SELECT rebuild FROM " + Quote(d.schema) + ".kwimp_state";
  // While the mark is set, CheckLayout answers kKeysMustBeRebuilt; RebuildKeys clears it in the
  // same savepoint that makes the new indexes.
  s.setMark = "UPDATE " + Quote(d.schema) + ".kwimp_state SET rebuild=1";
  s.clearMark = "UPDATE " + Quote(d.schema) + ".kwimp_state SET rebuild=0";
  // A write statement that changes no row still starts the file's write transaction.
  s.lockForWrite = "UPDATE " + Quote(d.schema) + ".kwimp_state SET rebuild=rebuild WHERE 0";
  s.insert = "INSERT INTO " + table + "(rev," + Join(allCols, ",") + ") VALUES(0," + Params(allCols.size()) + ")";
  // With n columns, rid is parameter n+1 and rev n+2. If the record was rewritten or deleted
  // meanwhile, the statement succeeds but changes no row, so only the change count tells.
  s.update = "UPDATE " + table + " SET rev=rev+1," + Join(assigns, ",") + " WHERE rid=? AND rev=?";
  s.remove = "DELETE FROM " + table + " WHERE rid=?";
  const std::string select = "SELECT rid,rev," + Join(fieldCols, ",") + " FROM " + table;
  s.byRid = select + " WHERE rid=?";
  s.fileFirst = select + " ORDER BY rid";
  s.fileAfter = select + " WHERE rid>? ORDER BY rid";
  s.fileLast = select + " ORDER BY rid DESC";
  s.fileBefore = select + " WHERE rid<? ORDER BY rid DESC";
  s.count = "SELECT count(*) FROM " + table;
  // Gives a record's place in rid order: with rids 1, 4 and 9, binding 4 yields 2.
  s.countUpTo = "SELECT count(*) FROM " + table + " WHERE rid<=?";
  s.applicationId = "PRAGMA " + Quote(d.schema) + ".application_id";
  s.userVersion = "PRAGMA " + Quote(d.schema) + ".user_version";
  s.dataVersion = "PRAGMA " + Quote(d.schema) + ".data_version";
  s.setApplicationId = s.applicationId + "=" + std::to_string(kApplicationId);
  s.setUserVersion = s.userVersion + "=" + std::to_string(layout.version);
  s.columns = "SELECT name FROM pragma_table_info('rec', ?)";
  // Indexes that SQLite makes by itself have no SQL text and are left out.
  s.indexes = "SELECT sql FROM " + Quote(d.schema) + ".sqlite_schema WHERE type='index' AND sql IS NOT NULL";
  s.integrity = "PRAGMA " + Quote(d.schema) + ".integrity_check";

  for (const auto& k : layout.keys) {
    std::vector<std::string> cols, blanks, asc, desc;
    for (int p : k.parts) {
      const auto& f = layout.fields[static_cast<std::size_t>(p)];
      cols.push_back(KeyColumn(f));
      blanks.push_back(BlankTest(f));
    }
    // An optional key covers records with at least one part filled, for example ("k_a" <> '' OR
    // "b" <> 0), so any number of wholly blank ones may exist. Queries repeat the condition
    // because SQLite uses a partial index only when the WHERE clause implies the index's own.
    const std::string filter = k.optional ? "(" + Join(blanks, " OR ") + ")" : "1";
    // Row values compare from left to right with rid last: after (2,5,7) come (2,5,8) and (2,6,1),
    // but not (1,9,9).
    const std::string row = "(" + Join(cols, ",") + ",rid)";
    const std::string params = "(" + Params(cols.size() + 1) + ")";
    for (const auto& c : cols) {
      asc.push_back(c);
      // DESC applies to a single term, so each part needs its own.
      desc.push_back(c + " DESC");
    }
    asc.push_back("rid");
    desc.push_back("rid DESC");
    const std::string up = " ORDER BY " + Join(asc, ",");
    const std::string down = " ORDER BY " + Join(desc, ",");
    // A pass also reads the key's shadow columns, so that it knows where to go on from
    // without folding the texts again.
    std::vector<std::string> passCols = fieldCols;
    // These follow the order of the key's parts, whereas s.shadowed follows field order.
    for (int p : k.parts)
      if (layout.fields[static_cast<std::size_t>(p)].type == FieldType::kText)
        passCols.push_back(KeyColumn(layout.fields[static_cast<std::size_t>(p)]));
    const std::string pass = "SELECT rid,rev," + Join(passCols, ",") + " FROM " + table;
    KeySql ks;
    ks.first = pass + " WHERE " + filter + up;
    ks.last = pass + " WHERE " + filter + down;
    ks.after = pass + " WHERE " + filter + " AND " + row + ">" + params + up;
    ks.from = pass + " WHERE " + filter + " AND " + row + ">=" + params + up;
    // Reading downwards makes the first row the nearest record below the position.
    ks.before = pass + " WHERE " + filter + " AND " + row + "<" + params + down;
    ks.upTo = pass + " WHERE " + filter + " AND " + row + "<=" + params + down;
    const std::string same = "(" + Join(cols, ",") + ")=(" + Params(cols.size()) + ")";
    // Every key is unique, so the first match is the only one; no sort is needed to pick it.
    ks.equal = select + " WHERE " + filter + " AND " + same + " LIMIT 1";
    // The rid to leave out is bound after the key values, so a record does not count as its own
    // duplicate.
    ks.duplicate = "SELECT rid FROM " + table + " WHERE " + filter + " AND " + same + " AND rid<>? LIMIT 1";
    // SQLite stores the index text without the schema, and CheckLayout looks for storedIndex
    // character for character; even a changed space here would make existing files ask for a
    // rebuild.
    const std::string indexBody = Quote(k.name) + " ON rec(" + Join(cols, ",") + ")" + (k.optional ? " WHERE " + filter : "");
    ks.createIndex = "CREATE UNIQUE INDEX " + Quote(d.schema) + "." + indexBody;
    ks.storedIndex = "CREATE UNIQUE INDEX " + indexBody;
    // IF EXISTS lets a rebuild go through when an index is already missing.
    ks.dropIndex = "DROP INDEX IF EXISTS " + Quote(d.schema) + "." + Quote(k.name);
    s.keys.push_back(std::move(ks));
  }
  return s;
}

}  // namespace kwimp::store
