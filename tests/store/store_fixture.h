#pragma once
// A data directory with the library files, a store on it and a session whose message boxes
// are answered from a script and whose end of program is only recorded.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"
#include "store/file_use.h"
#include "store/store.h"
#include "tests/support/temp_dir.h"

namespace kwimp::store::testing {

// A second connection on a file, for what another process would do.
class RawFile {
 public:
  explicit RawFile(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawFile() { sqlite3_close(db_); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
 public:
  kwimp::testing::TempDir dir;
  Store store{dir.path()};
  fake::ScriptedMessageBox box;
  std::vector<int> ended;
  Session session{store, box, [this](int status) { ended.push_back(status); }};

  void CreateLibrary() {
    for (File f : {File::Kind, File::Macro, File::MacroKind}) ASSERT_EQ(store.CreateLibraryFile(f), kNoError);
  }
  void OpenLibrary() {
    CreateLibrary();
    for (File f : {File::Kind, File::Kind2, File::Macro, File::MacroKind}) ASSERT_EQ(store.OpenFile(f), kNoError);
  }
  int AddKind(Store& s, std::int32_t id, const std::string& ext, const std::string& desc) {
    s.ClearRecord(File::Kind);
    s.Kind().id = id;
    s.Kind().extension = ext;
    s.Kind().desc = desc;
    return s.AddRecord(File::Kind);
  }
  int AddMacro(Store& s, std::int32_t id, const std::string& name) {
    s.ClearRecord(File::Macro);
    s.Macro().id = id;
    s.Macro().name = name;
    return s.AddRecord(File::Macro);
  }
  int AddLink(Store& s, std::int32_t macroId, std::int32_t kindId) {
    s.MacroKind() = {kindId, macroId};
    return s.AddRecord(File::MacroKind);
  }
  // The links in MacroKindKey order as "macro:kind".
  std::vector<std::string> Links(Store& s) {
    std::vector<std::string> out;
    s.SetToKey(Key::MacroKindKey);
    while (s.ReadNext(File::MacroKind) == kNoError)
      out.push_back(std::to_string(s.MacroKind().macroId) + ":" + std::to_string(s.MacroKind().kindId));
    return out;
  }
  std::vector<std::string> MacroNames(Store& s, Key key = Key::McrKeyName) {
    std::vector<std::string> out;
    s.SetToKey(key);
    while (s.ReadNext(File::Macro) == kNoError) out.push_back(s.Macro().name);
    return out;
  }
  std::string PathOf(File f) { return store.PathOf(f).string(); }
};

}  // namespace kwimp::store::testing
