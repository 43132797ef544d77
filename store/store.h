#pragma once
// The record store: one SQLite connection for the process, every open declaration's file
// ATTACHed to it, one record buffer and one current record per declaration. Every operation
// sets the error code (0 on success) and returns it; texts are in store/errors.h. Code 90
// carries SQLite's own code and message as OwnErrorCode()/OwnError().
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "store/records.h"

namespace kwimp::store {

enum class OpenMode {
  kShared,     // others may read and write: every normal opening
  kDenyWrite,  // others may only read: list views and key rebuilding
};

class ListView;

class Store {
 public:
  // Files are resolved in `directory`; empty means the current directory.
  explicit Store(std::filesystem::path directory = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The record buffers, one per declaration.
  KindRecord& Kind();
  KindRecord& Kind2();
  MacroRecord& Macro();
  MacroKindRecord& MacroKind();
  KeyStrokeRecord& KeyStroke();
  OldMacroRecord& OldMacro();
  EditorRecord& Editor();
  const void* Buffer(File file) const;

  int OpenFile(File file, OpenMode mode = OpenMode::kShared);
  int CloseFile(File file);
  bool IsOpen(File file) const;
  int CreateFile(File file);  // 54 for a file the program may not create
  // Creates any of the files; only the library builder makes the supplied files.
  int CreateLibraryFile(File file);
  int RemoveFile(File file);
  int RebuildKeys(File file);
  int AppendRecord(File file);
  int SendOption(File file, std::string_view option);
  std::string FileName(File file) const;            // as declared, for messages
  std::filesystem::path PathOf(File file) const;    // where it is (or would be) on disk

  int SetToKey(Key key);
  int SetAtKey(Key key);
  int SetToFile(File file);
  int ReadNext(File file);
  int ReadPrevious(File file);
  int GetByKey(Key key);
  void ForgetCurrent(File file);
  int AddRecord(File file);
  int PutRecord(File file);
  int DeleteRecord(File file);
  std::int64_t RecordCount(File file);
  std::int64_t FileSize(File file);
  // Change stamps of a file, for caches of its records: OwnChanges moves with every change
  // made through this store (a write, a rollback, the file opened again) and never comes back
  // to an earlier value; OutsideChanges moves when another connection commits to the file. The
  // first costs nothing, the second a read of the file's header under its lock. 0 when the file
  // is not open.
  std::uint64_t OwnChanges(File file);
  std::int64_t OutsideChanges(File file);
  std::int64_t RecordNumber(File file);
  bool IsDuplicate(Key key);
  std::string PositionOf(File file) const;
  std::string PositionOf(Key key) const;
  int ReadAtPosition(File file, std::string_view position);
  // Also sets the key's pass to go on after that record.
  int ReadAtPosition(Key key, std::string_view position);
  // 0 while the record at `position` is stored, 35 when it is not; neither the buffer nor the
  // current record changes, so a record being edited can be looked for.
  int HasRecordAt(File file, std::string_view position);
  void WatchForChanges(File file);
  int BeginTransaction(int seconds, std::initializer_list<File> files);
  int Commit();
  int Rollback();
  bool InTransaction() const;
  void ClearRecord(File file);
  // Ends the statement cursors of unfinished passes so other processes can write; the passes
  // go on from their last record.
  void ReleaseCursors();

  int ErrorCode() const;
  std::string Error() const;
  int OwnErrorCode() const;
  std::string OwnError() const;
  // The current error for a message: "text (code)", with SQLite's own text and code behind 90.
  std::string ErrorWithCode() const;

  struct Impl;

 private:
  friend class ListView;
  std::unique_ptr<Impl> impl_;
};

// A pass over one file in the order of a key under its own handle: it reads into the file's
// buffer and gives and takes back positions.
class ListView {
 public:
  ListView(Store& store, Key key);
  ~ListView();
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;

  int Open();  // 37 when the file is not open
  int ReadNext();
  int ReadPrevious();
  std::string Position() const;  // of the record read last
  // The next ReadNext reads the record at `position` and then goes on in key order.
  int ResetTo(std::string_view position);

 private:
  Store& store_;
  Key key_;
  int pass_ = -1;
};

}  // namespace kwimp::store
