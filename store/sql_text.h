#pragma once
// The SQL texts of one declaration, made once from its layout. Values are never part of them:
// every value is a bound parameter.
#include <string>
#include <vector>

#include "store/layout.h"

namespace kwimp::store {

struct KeySql {
  // The passes read rid, rev, the fields, then the shadow columns of the key's text parts.
  std::string first, last;             // whole key ascending / descending
  std::string after, from;             // > and >= (key..., rid), ascending
  std::string before, upTo;            // < and <= (key..., rid), descending
  std::string equal;                   // lowest rid with this key value
  std::string duplicate;               // another record with this key value
  std::string createIndex, dropIndex;
  std::string storedIndex;  // createIndex as the file keeps it, without the schema name
};

struct SqlText {
  std::string createTable, createState, insert, update, remove, byRid;
  std::string fileFirst, fileAfter, fileLast, fileBefore;
  std::string count, countUpTo;
  std::string readMark, setMark, clearMark;
  std::string lockForWrite;  // takes the file's write lock inside a transaction, writes nothing
  std::string applicationId, userVersion, setApplicationId, setUserVersion, columns, indexes;
  std::string dataVersion;  // changes when another connection commits to the file
  std::string integrity;
  std::vector<KeySql> keys;
  std::vector<std::string> expectedColumns;  // in table order
  std::vector<int> shadowed;                 // fields with a shadow column, in column order
};

SqlText MakeSql(const Declaration& declaration);

// The column a key part is ordered by: the shadow column for text.
std::string KeyColumn(const FieldDef& field);

}  // namespace kwimp::store
