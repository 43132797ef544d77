#pragma once
// The declarations of the record files: fields with widths and types, keys, names, attributes.
// One table per layout; Kind and Kind2 share the kind layout and therefore the file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/records.h"

namespace kwimp::store {

enum class FieldType { kText, kLong, kByte, kDecimal };

// A field's value as the store moves it: numbers as int64, texts as UTF-8.
using Value = std::variant<std::int64_t, std::string>;

struct FieldDef {
  std::string name;  // without prefix: "NAME"
  FieldType type;
  int width;  // characters for text, bytes for numbers
  std::function<Value(const void*)> get;
  std::function<void(void*, const Value&)> set;
  // Text fields: the member itself, so reading a row reuses the buffer's storage.
  std::function<std::string&(void*)> text;
};

struct KeyDef {
  std::string name;        // index name in the file: "KeyName"
  std::vector<int> parts;  // field indices, ascending
  bool optional;
  bool primary;
};

struct Layout {
  std::string declaredName;  // "macro2", "kind.tps"
  int recordSize;
  bool mayCreate;
  int version;  // PRAGMA user_version
  std::vector<FieldDef> fields;
  std::vector<KeyDef> keys;
  const FieldDef& Field(std::string_view name) const;
};

struct Declaration {
  File file;
  std::string label;   // "Macro"
  std::string prefix;  // "MCR"
  const Layout* layout;
  std::string schema;  // the ATTACH name, shared by declarations of one file
};

struct KeyRef {
  File file;
  int index;          // into layout->keys
  std::string label;  // "MCR:KeyName"
};

const Declaration& DeclarationOf(File file);
const KeyRef& KeyOf(Key key);

// The tool's constant PRAGMA application_id.
inline constexpr std::int32_t kApplicationId = 0x4B57494D;  // "KWIM"

// The name on disk: ".TPS" appended when the declared name has no extension.
std::string DiskName(std::string_view declared);

// What a case-insensitive key part indexes: upper case, trailing blanks removed.
std::string Shadow(std::string_view text);

// Shadow(Stored(text, width)) written over `out`, reusing its storage.
void ShadowInto(std::string_view text, int width, std::string& out);

// A text as stored in a field of `width` characters: cut, without trailing blanks.
std::string Stored(std::string_view text, int width);

}  // namespace kwimp::store
