#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <thread>

#include "platform/environment.h"
#include "platform/file_name.h"
#include "store/field_registry.h"
#include "store/layout.h"
#include "store/numbering.h"
#include "store_fixture.h"

namespace kwimp::store::testing {
namespace {

using ::testing::ElementsAre;

TEST(LayoutTest, DeclaredNamesGetTpsOnDiskAndKeysTheirLabels) {
  EXPECT_EQ(DiskName("macro2"), "macro2.TPS");
  EXPECT_EQ(DiskName("kind.tps"), "kind.tps");
  EXPECT_EQ(DiskName("MACROKIND"), "MACROKIND.TPS");
  EXPECT_EQ(KeyOf(Key::McrKeyName).label, "MCR:KeyName");
  EXPECT_EQ(KeyOf(Key::Knd2ExtKey).label, "KND2:ExtKey");
  EXPECT_EQ(KeyOf(Key::MacroKindKey).label, "MCRKND:MacroKindKey");
  EXPECT_EQ(KeyOf(Key::OldmacKeyName).label, "OLDMAC:KeyName");
  // The record sizes are the sums of the field widths.
  for (File f : {File::Kind, File::Macro, File::MacroKind, File::KeyStroke, File::OldMacro}) {
    int sum = 0;
    for (const auto& field : DeclarationOf(f).layout->fields) sum += field.width;
    EXPECT_EQ(sum, DeclarationOf(f).layout->recordSize) << DeclarationOf(f).label;
  }
}

struct OpenCase {
  const char* what;
  void (*prepare)(StoreTest&, const std::string& path);
  int expected;
};

class OpenErrors : public StoreTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenErrors, OpenFileReports) {
  ASSERT_EQ(store.CreateLibraryFile(File::Macro), kNoError);
  GetParam().prepare(*this, PathOf(File::Macro));
  EXPECT_EQ(store.OpenFile(File::Macro), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenErrors,
    ::testing::Values(
        OpenCase{"good file", [](StoreTest&, const std::string&) {}, kNoError},
        OpenCase{"missing", [](StoreTest&, const std::string& p) { std::filesystem::remove(p); }, kFileNotFound},
        OpenCase{"not SQLite",
                 [](StoreTest&, const std::string& p) { kwimp::testing::TempDir::Write(p, std::string(4096, 'x')); },
                 kInvalidDeclaration},
        OpenCase{"another application id",
                 [](StoreTest&, const std::string& p) { RawFile(p).Exec("PRAGMA application_id=7"); },
                 kInvalidDeclaration},
        OpenCase{"another layout version",
                 [](StoreTest&, const std::string& p) { RawFile(p).Exec("PRAGMA user_version=9"); },
                 kInvalidDeclaration},
        OpenCase{"different columns",
                 [](StoreTest&, const std::string& p) { RawFile(p).Exec("ALTER TABLE rec ADD COLUMN extra TEXT"); },
                 kInvalidDeclaration},
        OpenCase{"a key dropped",
                 [](StoreTest&, const std::string& p) { RawFile(p).Exec("DROP INDEX KeyName"); },
                 kKeysMustBeRebuilt},
        OpenCase{"a key of another shape",
                 [](StoreTest&, const std::string& p) {
                   RawFile(p).Exec("DROP INDEX KeyName; CREATE INDEX KeyName ON rec(NAME)");
                 },
                 kKeysMustBeRebuilt},
        OpenCase{"already open",
                 [](StoreTest& t, const std::string&) { ASSERT_EQ(t.store.OpenFile(File::Macro), kNoError); },
                 kFileAlreadyOpen}));

TEST_F(StoreTest, LockedFileReportsThirtyTwoAndRecoverWaitsForTheLock) {
  ASSERT_EQ(store.CreateLibraryFile(File::Macro), kNoError);
  RawFile other(PathOf(File::Macro));
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  EXPECT_EQ(store.OpenFile(File::Macro), kFileLocked);
  EXPECT_EQ(store.Error(), "File Is Already Locked");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Exec("COMMIT");
  });
  store.SendOption(File::Macro, "Recover=10");
  EXPECT_EQ(store.OpenFile(File::Macro), kNoError);
  release.join();
}

TEST_F(StoreTest, OnlyTheKeyStrokeFileMayBeCreated) {
  EXPECT_EQ(store.CreateFile(File::Macro), kCannotCreate);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "macro2.TPS"));
  EXPECT_EQ(store.CreateFile(File::KeyStroke), kNoError);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "KEYSTROKE.TPS"));
  EXPECT_EQ(store.CreateFile(File::KeyStroke), kAccessDenied) << "an existing file is never replaced";
  EXPECT_EQ(store.OpenFile(File::KeyStroke), kNoError);
  EXPECT_EQ(store.RecordCount(File::KeyStroke), 0);
}

// The connection's own database file lives in the temporary directory while the store does
// (Windows keeps an open file), and goes with it.
TEST(PrivateDatabase, LeavesNothingInTheTemporaryDirectory) {
  kwimp::testing::TempDir temp, data;
  const char* names[] = {"TMPDIR", "TMP", "TEMP"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = environment::Get(names[i]);
    environment::Set(names[i], files::Utf8Name(temp.path()));
  }
  ASSERT_EQ(std::filesystem::temp_directory_path() / "x", temp.path() / "x");  // Windows ends it in a separator
  {
    Store store(data.path());
    ASSERT_EQ(store.CreateLibraryFile(File::Macro), kNoError);
    ASSERT_EQ(store.OpenFile(File::Macro), kNoError);
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) environment::Set(names[i], *saved[i]);
    else environment::Unset(names[i]);
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

TEST_F(StoreTest, ANameOfAnotherCaseIsFoundWhenTheExactOneIsMissing) {
  ASSERT_EQ(store.CreateLibraryFile(File::Macro), kNoError);
  // By way of another name: Wine takes a rename that changes only the case for a rename onto
  // the file itself, and leaves the name alone.
  std::filesystem::rename(dir.path() / "macro2.TPS", dir.path() / "renamed");
  std::filesystem::rename(dir.path() / "renamed", dir.path() / "MACRO2.tps");
  EXPECT_EQ(store.OpenFile(File::Macro), kNoError);
  EXPECT_EQ(store.PathOf(File::Macro).filename(), "MACRO2.tps");
}

TEST_F(StoreTest, OperationsOnAClosedFileReportFileNotOpen) {
  CreateLibrary();
  EXPECT_EQ(store.AddRecord(File::Macro), kFileNotOpen);
  EXPECT_EQ(store.SetToKey(Key::McrKeyName), kFileNotOpen);
  EXPECT_EQ(store.ReadNext(File::Macro), kFileNotOpen);
  EXPECT_EQ(store.BeginTransaction(1, {File::Macro}), kFileNotOpen);
  EXPECT_EQ(store.CloseFile(File::Macro), kFileNotOpen);
}

TEST_F(StoreTest, NameKeyOrderIgnoresCaseAndTrailingBlanksAndLeavesOutBlankNames) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "beta"), kNoError);
  ASSERT_EQ(AddMacro(store, 2, "Alpha  "), kNoError);
  ASSERT_EQ(AddMacro(store, 3, ""), kNoError);
  ASSERT_EQ(AddMacro(store, 4, "Gamma/one"), kNoError);
  ASSERT_EQ(AddMacro(store, 5, "   "), kNoError) << "any number of blank names";
  EXPECT_THAT(MacroNames(store), ElementsAre("Alpha", "beta", "Gamma/one"));
  std::vector<std::string> backwards;
  store.SetToKey(Key::McrKeyName);
  while (store.ReadPrevious(File::Macro) == kNoError) backwards.push_back(store.Macro().name);
  EXPECT_THAT(backwards, ElementsAre("Gamma/one", "beta", "Alpha"));
  EXPECT_EQ(store.RecordCount(File::Macro), 5);
  std::vector<std::int32_t> fileOrder;
  store.SetToFile(File::Macro);
  while (store.ReadNext(File::Macro) == kNoError) fileOrder.push_back(store.Macro().id);
  EXPECT_THAT(fileOrder, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(store.ErrorCode(), kRecordNotAvailable);
}

struct DuplicateCase {
  const char* what;
  int (*second)(StoreTest&);
};

class Duplicates : public StoreTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(Duplicates, SecondRecordCreatesDuplicateKey) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  ASSERT_EQ(AddKind(store, 1, "", "First"), kNoError);
  ASSERT_EQ(AddLink(store, 1, 2), kNoError);
  EXPECT_EQ(GetParam().second(*this), kDuplicateKey) << GetParam().what;
  EXPECT_EQ(store.Error(), "Creates Duplicate Key");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Duplicates,
    ::testing::Values(
        DuplicateCase{"name in other case", [](StoreTest& t) { return t.AddMacro(t.store, 2, "LOOP"); }},
        DuplicateCase{"name with trailing blanks", [](StoreTest& t) { return t.AddMacro(t.store, 2, "Loop   "); }},
        DuplicateCase{"same identifier", [](StoreTest& t) { return t.AddMacro(t.store, 1, "Other"); }},
        DuplicateCase{"blank extension twice", [](StoreTest& t) { return t.AddKind(t.store, 2, " ", "Second"); }},
        DuplicateCase{"same link", [](StoreTest& t) { return t.AddLink(t.store, 1, 2); }},
        DuplicateCase{"rewrite onto another name",
                      [](StoreTest& t) {
                        t.AddMacro(t.store, 2, "Other");
                        t.store.Macro().name = "loop";
                        return t.store.PutRecord(File::Macro);
                      }}));

TEST_F(StoreTest, OptionalKeysLeaveOutBlankAndZeroValues) {
  OpenLibrary();
  ASSERT_EQ(AddLink(store, 0, 0), kNoError);
  ASSERT_EQ(AddLink(store, 0, 0), kNoError) << "all-zero links cannot collide";
  ASSERT_EQ(AddLink(store, 3, 0), kNoError);
  EXPECT_THAT(Links(store), ElementsAre("3:0"));
  store.SetToKey(Key::KindMacroKey);
  int viaKindKey = 0;
  while (store.ReadNext(File::MacroKind) == kNoError) ++viaKindKey;
  EXPECT_EQ(viaKindKey, 1);
  store.MacroKind() = {0, 0};
  EXPECT_EQ(store.GetByKey(Key::MacroKindKey), kRecordNotFound);
  EXPECT_FALSE(store.IsDuplicate(Key::MacroKindKey));
  store.MacroKind() = {0, 3};
  EXPECT_EQ(store.GetByKey(Key::MacroKindKey), kNoError);
  store.ForgetCurrent(File::MacroKind);
  EXPECT_TRUE(store.IsDuplicate(Key::MacroKindKey));
}

TEST_F(StoreTest, IsDuplicateIgnoresTheCurrentRecord) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  EXPECT_FALSE(store.IsDuplicate(Key::McrKeyName)) << "the record itself";
  store.ForgetCurrent(File::Macro);
  store.Macro().name = "LOOP ";
  EXPECT_TRUE(store.IsDuplicate(Key::McrKeyName));
}

TEST_F(StoreTest, SetAtKeyStartsAtTheFirstRecordNotLessThanTheBuffer) {
  OpenLibrary();
  for (auto [m, k] : {std::pair{1, 5}, {2, 1}, {2, 9}, {3, 1}}) ASSERT_EQ(AddLink(store, m, k), kNoError);
  store.ClearRecord(File::MacroKind);
  store.MacroKind().macroId = 2;
  ClearToLowest(store.MacroKind().kindId);
  store.SetAtKey(Key::MacroKindKey);
  std::vector<std::string> seen;
  while (store.ReadNext(File::MacroKind) == kNoError)
    seen.push_back(std::to_string(store.MacroKind().macroId) + ":" + std::to_string(store.MacroKind().kindId));
  EXPECT_THAT(seen, ElementsAre("2:1", "2:9", "3:1"));
}

TEST_F(StoreTest, APassGoesOnAfterWritesToItsFile) {
  OpenLibrary();
  for (int m = 1; m <= 5; ++m) ASSERT_EQ(AddLink(store, m, 1), kNoError);
  store.SetToKey(Key::MacroKindKey);
  std::vector<int> seen;
  while (store.ReadNext(File::MacroKind) == kNoError) {
    seen.push_back(store.MacroKind().macroId);
    if (store.MacroKind().macroId % 2 == 1) {
      ASSERT_EQ(store.DeleteRecord(File::MacroKind), kNoError);
    }
    if (store.MacroKind().macroId == 2) {
      ASSERT_EQ(AddLink(store, 9, 1), kNoError);
    }
  }
  EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5, 9));
  EXPECT_THAT(Links(store), ElementsAre("2:1", "4:1"));
}

// A pass in name order goes on after the record it read, however the caller has changed the
// buffer since (the tree loader puts the expanded name there), whether its cursor was ended by
// a write to the file or by the timer's release.
TEST_F(StoreTest, ANamePassGoesOnAfterTheRecordItReadWhateverTheBufferHoldsNow) {
  OpenLibrary();
  for (auto [id, name] : {std::pair{1, "beta"}, {2, "Alpha  "}, {3, "gamma"}, {4, "Delta/one"}, {5, "ALPHA2"}})
    ASSERT_EQ(AddMacro(store, id, name), kNoError);
  store.SetToKey(Key::McrKeyName);
  std::vector<std::string> seen;
  for (int guard = 0; guard < 20 && store.ReadNext(File::Macro) == kNoError; ++guard) {
    seen.push_back(store.Macro().name);
    store.Macro().name = "zzz";
    if (seen.size() == 2)
      ASSERT_EQ(AddMacro(store, 9, "Epsilon"), kNoError);
    else
      store.ReleaseCursors();
  }
  EXPECT_THAT(seen, ElementsAre("Alpha", "ALPHA2", "beta", "Delta/one", "Epsilon", "gamma"));
}

TEST_F(StoreTest, KindAndKind2ShareTheFileButNotBuffersOrPositions) {
  OpenLibrary();
  ASSERT_EQ(AddKind(store, 2, "clw", "Clarion Source"), kNoError);
  store.Kind2().extension = "CLW";
  ASSERT_EQ(store.GetByKey(Key::Knd2ExtKey), kNoError);
  EXPECT_EQ(store.Kind2().desc, "Clarion Source");
  store.Kind2().desc = "changed in Kind2 only";
  EXPECT_EQ(store.Kind().desc, "Clarion Source");
  EXPECT_NE(store.PositionOf(File::Kind2), "");
  store.ForgetCurrent(File::Kind);
  EXPECT_EQ(store.PositionOf(File::Kind), "");
  EXPECT_NE(store.PositionOf(File::Kind2), "");
  ASSERT_EQ(store.CloseFile(File::Kind), kNoError);
  EXPECT_EQ(store.GetByKey(Key::Knd2ExtKey), kNoError) << "Kind2 keeps the file open";
}

// Kind and Kind2 are two views of one file in one process: a rewrite through one is no change by
// another station for the other, as long as the other had seen the record as it was before it.
struct TwoViewsCase {
  const char* name;
  // "read K", "read K2", "put K", "put K2"; "other" reads and rewrites through another store.
  std::vector<std::string> steps;
  int lastPut;         // the result of the last step, a put
  const char* stored;  // the description stored in the end: the step that wrote it
};

class TwoViewsOfKinds : public StoreTest, public ::testing::WithParamInterface<TwoViewsCase> {};

TEST_P(TwoViewsOfKinds, RewriteResult) {
  OpenLibrary();
  ASSERT_EQ(AddKind(store, 2, "CLW", "Clarion Source"), kNoError);
  Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::Kind), kNoError);
  int result = -1;
  for (const std::string& step : GetParam().steps) {
    Store& s = step == "other" ? other : store;
    const bool second = step.ends_with("K2");
    const File file = second ? File::Kind2 : File::Kind;
    KindRecord& buffer = second ? s.Kind2() : s.Kind();
    if (step == "other" || step.starts_with("read")) {
      buffer.id = 2;
      ASSERT_EQ(s.GetByKey(second ? Key::Knd2IdKey : Key::KndIdKey), kNoError) << step;
      if (step != "other") continue;
    }
    buffer.desc = step;
    result = s.PutRecord(file);
  }
  EXPECT_EQ(result, GetParam().lastPut) << ErrorText(result);
  store.Kind().id = 2;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), kNoError);
  EXPECT_EQ(store.Kind().desc, GetParam().stored) << "a rewrite stores its buffer as it is; a refused one nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwoViewsOfKinds,
    ::testing::Values(
        TwoViewsCase{"Kind2AfterKind", {"read K2", "read K", "put K", "put K2"}, kNoError, "put K2"},
        TwoViewsCase{"KindAfterKind2", {"read K", "read K2", "put K2", "put K"}, kNoError, "put K"},
        TwoViewsCase{"Kind2AfterTwoOfKind", {"read K2", "read K", "put K", "put K", "put K2"}, kNoError, "put K2"},
        TwoViewsCase{"ByTurns", {"read K2", "read K", "put K", "put K2", "put K", "put K2"}, kNoError, "put K2"},
        TwoViewsCase{"Kind2MissedAnotherStation", {"read K2", "other", "read K", "put K", "put K2"},
                     kRecordChanged, "put K"},
        TwoViewsCase{"AnotherStationAfterKind", {"read K2", "read K", "put K", "other", "put K2"},
                     kRecordChanged, "other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, PositionsAndSizes) {
  OpenLibrary();
  for (int id = 1; id <= 3; ++id) ASSERT_EQ(AddMacro(store, id, "m" + std::to_string(id)), kNoError);
  store.Macro().name = "m2";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kNoError);
  const std::string position = store.PositionOf(Key::McrIdKey);
  EXPECT_EQ(store.RecordNumber(File::Macro), 2);
  store.ClearRecord(File::Macro);
  ASSERT_EQ(store.ReadAtPosition(Key::McrIdKey, position), kNoError);
  EXPECT_EQ(store.Macro().name, "m2");
  ASSERT_EQ(store.ReadNext(File::Macro), kNoError) << "the key's pass goes on after it";
  EXPECT_EQ(store.Macro().id, 3);
  EXPECT_EQ(store.ReadAtPosition(File::Macro, "999"), kRecordNotFound);
  EXPECT_EQ(store.ReadAtPosition(File::Macro, "not a position"), kRecordNotFound);
  EXPECT_GT(store.FileSize(File::Macro), 0);
  store.ForgetCurrent(File::Macro);
  EXPECT_EQ(store.PutRecord(File::Macro), kRecordNotAvailable);
}

TEST_F(StoreTest, TextIsCutToItsWidthInCharacters) {
  OpenLibrary();
  ASSERT_EQ(AddKind(store, 1, "äbcd", std::string(50, 'x')), kNoError);
  store.ClearRecord(File::Kind);
  store.Kind().id = 1;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), kNoError);
  EXPECT_EQ(store.Kind().extension, "äbc");
  EXPECT_EQ(store.Kind().desc, std::string(40, 'x'));
}

TEST_F(StoreTest, ARewriteAfterAnotherStoreRewroteTheRecordReportsEightyNine) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::Macro), kNoError);
  store.Macro().name = "Loop";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kNoError);
  other.Macro().name = "Loop";
  ASSERT_EQ(other.GetByKey(Key::McrKeyName), kNoError);
  other.Macro().strokes = "theirs";
  ASSERT_EQ(other.PutRecord(File::Macro), kNoError);
  store.Macro().strokes = "mine";
  EXPECT_EQ(store.PutRecord(File::Macro), kRecordChanged);
  EXPECT_EQ(store.Error(), "Record Changed By Another Station");
  store.WatchForChanges(File::Macro);
  ASSERT_EQ(store.ReadAtPosition(File::Macro, store.PositionOf(File::Macro)), kNoError);
  EXPECT_EQ(store.Macro().strokes, "theirs");
  store.Macro().strokes = "mine";
  EXPECT_EQ(store.PutRecord(File::Macro), kNoError);
  EXPECT_EQ(store.PutRecord(File::Macro), kNoError) << "our own rewrite does not count as a change";
  other.Macro().strokes = "late";
  EXPECT_EQ(other.PutRecord(File::Macro), kRecordChanged);
  ASSERT_EQ(store.DeleteRecord(File::Macro), kNoError);
  EXPECT_EQ(other.PutRecord(File::Macro), kRecordNotFound);
}

TEST_F(StoreTest, ARolledBackTransactionLeavesBothFilesUnchanged) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  ASSERT_EQ(AddLink(store, 1, 2), kNoError);
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError);
  EXPECT_NE(store.BeginTransaction(2, {File::Macro}), kNoError) << "one at a time";
  ASSERT_EQ(AddLink(store, 1, 3), kNoError);
  store.Macro().name = "Loop";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kNoError);
  ASSERT_EQ(store.DeleteRecord(File::Macro), kNoError);
  ASSERT_EQ(store.Rollback(), kNoError);
  EXPECT_THAT(MacroNames(store), ElementsAre("Loop"));
  EXPECT_THAT(Links(store), ElementsAre("1:2"));
  // A committed one is seen by another connection in both files.
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError);
  ASSERT_EQ(AddLink(store, 1, 3), kNoError);
  ASSERT_EQ(AddMacro(store, 2, "Case"), kNoError);
  ASSERT_EQ(store.Commit(), kNoError);
  Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::Macro), kNoError);
  ASSERT_EQ(other.OpenFile(File::MacroKind), kNoError);
  EXPECT_THAT(MacroNames(other), ElementsAre("Case", "Loop"));
  EXPECT_THAT(Links(other), ElementsAre("1:2", "1:3"));
}

// A save that failed and was rolled back can be tried again: the rollback also undoes what the
// declarations learnt of their own rewrites, so the retry is no "change by another station".
TEST_F(StoreTest, ARewriteRolledBackCanBeTriedAgain) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, 1, "Loop"), kNoError);
  store.Macro().name = "Loop";
  ASSERT_EQ(store.GetByKey(Key::McrKeyName), kNoError);
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError);
  store.Macro().strokes = "first try";
  ASSERT_EQ(store.PutRecord(File::Macro), kNoError);
  ASSERT_EQ(store.Rollback(), kNoError);
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError);
  store.Macro().strokes = "second try";
  EXPECT_EQ(store.PutRecord(File::Macro), kNoError);
  ASSERT_EQ(store.Commit(), kNoError);
  Store other(dir.path());
  ASSERT_EQ(other.OpenFile(File::Macro), kNoError);
  other.Macro().name = "Loop";
  ASSERT_EQ(other.GetByKey(Key::McrKeyName), kNoError);
  EXPECT_EQ(other.Macro().strokes, "second try");
}

TEST_F(StoreTest, AppendsWithoutRebuildLeaveTheFileNeedingItsKeysRebuilt) {
  ASSERT_EQ(store.CreateFile(File::KeyStroke), kNoError);
  {
    Store importer(dir.path());
    ASSERT_EQ(importer.OpenFile(File::KeyStroke), kNoError);
    for (auto [name, code] : {std::pair{"F1KEY", 112}, {"ENTERKEY", 13}}) {
      importer.KeyStroke() = {name, code};
      ASSERT_EQ(importer.AppendRecord(File::KeyStroke), kNoError);
    }
  }  // ends here without RebuildKeys, as a crash would
  EXPECT_EQ(store.OpenFile(File::KeyStroke), kKeysMustBeRebuilt);
  EXPECT_EQ(store.Error(), "Key File Must Be Rebuilt");
  ASSERT_EQ(store.RebuildKeys(File::KeyStroke), kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), kNoError);
  store.KeyStroke().name = "enterkey";
  ASSERT_EQ(store.GetByKey(Key::KystrkKeyName), kNoError);
  EXPECT_EQ(store.KeyStroke().code, 13);
  store.KeyStroke() = {"ENTERKEY", 14};
  EXPECT_EQ(store.AddRecord(File::KeyStroke), kDuplicateKey) << "keys are back";
}

TEST_F(StoreTest, ARebuildThatMeetsDuplicatesKeepsRecordsAndMark) {
  ASSERT_EQ(store.CreateFile(File::KeyStroke), kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), kNoError);
  for (int code : {1, 2}) {
    store.KeyStroke() = {"SAME", code};
    ASSERT_EQ(store.AppendRecord(File::KeyStroke), kNoError);
  }
  EXPECT_EQ(store.RebuildKeys(File::KeyStroke), kDuplicateKey);
  ASSERT_EQ(store.CloseFile(File::KeyStroke), kNoError);
  EXPECT_EQ(store.OpenFile(File::KeyStroke), kKeysMustBeRebuilt);
  RawFile raw(PathOf(File::KeyStroke));
  raw.Exec("DELETE FROM rec WHERE CODE=2");
  ASSERT_EQ(store.RebuildKeys(File::KeyStroke), kNoError);
  ASSERT_EQ(store.OpenFile(File::KeyStroke), kNoError);
  EXPECT_EQ(store.RecordCount(File::KeyStroke), 1);
}

TEST_F(StoreTest, SqliteFailuresComeThroughAsNinetyWithSqlitesOwnCodeAndText) {
  OpenLibrary();
  ASSERT_EQ(AddLink(store, 1, 2), kNoError);
  RawFile(PathOf(File::MacroKind))
      .Exec("CREATE TRIGGER no_delete BEFORE DELETE ON rec BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  store.SetToKey(Key::MacroKindKey);
  ASSERT_EQ(store.ReadNext(File::MacroKind), kNoError);
  EXPECT_EQ(store.DeleteRecord(File::MacroKind), kFileSystemError);
  EXPECT_EQ(store.Error(), "File System Error");
  EXPECT_EQ(store.OwnError(), "refused by test");
  EXPECT_EQ(store.OwnErrorCode() & 0xFF, SQLITE_CONSTRAINT);
}

TEST_F(StoreTest, AListViewHasItsOwnPassAndTakesBackPositions) {
  OpenLibrary();
  for (int id = 1; id <= 4; ++id) ASSERT_EQ(AddMacro(store, id, std::string(1, static_cast<char>('a' + id))), kNoError);
  ListView view(store, Key::McrKeyName);
  ASSERT_EQ(view.Open(), kNoError);
  ASSERT_EQ(view.ReadNext(), kNoError);
  ASSERT_EQ(view.ReadNext(), kNoError);
  const std::string at = view.Position();
  EXPECT_EQ(store.Macro().name, "c");
  store.SetToKey(Key::McrIdKey);
  ASSERT_EQ(store.ReadPrevious(File::Macro), kNoError) << "the file's own pass is another one";
  ASSERT_EQ(view.ReadNext(), kNoError);
  EXPECT_EQ(store.Macro().name, "d");
  ASSERT_EQ(view.ResetTo(at), kNoError);
  ASSERT_EQ(view.ReadNext(), kNoError);
  EXPECT_EQ(store.Macro().name, "c");
}

TEST_F(StoreTest, RegisteredFieldsReadTheBuffersOfOpenDeclarations) {
  OpenLibrary();
  store.Macro().name = "Loop/For";
  store.Kind2().desc = "Clarion Source   ";
  store.Kind2().id = 2;
  std::map<std::string, FieldGetter> byName;
  for (auto& [name, getter] : OpenFields(store)) byName[name] = getter;
  EXPECT_EQ(byName.count("KYSTRK:NAME"), 0u) << "KeyStroke is not open";
  ASSERT_EQ(byName.count("MCR:NAME"), 1u);
  EXPECT_EQ(byName["MCR:NAME"](), "Loop/For");
  EXPECT_EQ(byName["KND2:DESC"](), "Clarion Source");
  EXPECT_EQ(byName["KND2:ID"](), "2");
  store.Macro().name = "changed";
  EXPECT_EQ(byName["MCR:NAME"](), "changed") << "read at evaluation time";
  EXPECT_EQ(byName.count("MCRKND:KINDID"), 1u);
}

struct NumberingCase {
  const char* what;
  std::vector<std::int32_t> stored;
  std::int32_t expected;
};

class NumberingTest : public StoreTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(NumberingTest, NewIdentifierIsHighestPlusOne) {
  OpenLibrary();
  for (auto id : GetParam().stored) ASSERT_EQ(AddMacro(store, id, "m" + std::to_string(id)), kNoError);
  store.ClearRecord(File::Macro);
  store.Macro().name = "new one";
  ASSERT_EQ(NumberNewRecord(session, File::Macro), Numbering::kStored);
  EXPECT_EQ(store.Macro().id, GetParam().expected) << GetParam().what;
  EXPECT_EQ(store.Macro().name, "new one");
  EXPECT_TRUE(box.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, NumberingTest,
                         ::testing::Values(NumberingCase{"empty file", {}, 1},
                                           NumberingCase{"gaps are not filled", {3, 41, 7}, 42}));

TEST_F(StoreTest, NumberingGivesUpAfterThreeFailuresUnlessRetried) {
  OpenLibrary();
  ASSERT_EQ(AddKind(store, 1, "CLW", "Source"), kNoError);
  store.ClearRecord(File::Kind);
  store.Kind().extension = "clw";  // every add fails on the extension key
  box.answers = {msgbox::kRetry, msgbox::kCancel};
  EXPECT_EQ(NumberNewRecord(session, File::Kind), Numbering::kGaveUp);
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[0].caption, "Auto Increment Error");
  EXPECT_EQ(box.shown[0].text,
            "Attempts to automatically number this record have failed.  Error: Creates Duplicate Key (40).");
  EXPECT_EQ(box.shown[0].buttons, msgbox::kRetry | msgbox::kCancel);
  EXPECT_EQ(box.shown[0].defaultButton, msgbox::kCancel);
  EXPECT_EQ(store.RecordCount(File::Kind), 1);
}

TEST_F(StoreTest, NumberingPastTheTopIdentifierFailsWithWarningTwentyFive) {
  OpenLibrary();
  ASSERT_EQ(AddMacro(store, std::numeric_limits<std::int32_t>::max(), "top"), kNoError);
  store.ClearRecord(File::Macro);
  store.Macro().name = "new one";
  box.answers = {msgbox::kCancel};
  EXPECT_EQ(NumberNewRecord(session, File::Macro), Numbering::kGaveUp);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Auto Increment Error");
  EXPECT_EQ(box.shown[0].text,
            "Attempts to automatically number this record have failed.  Error: Creates Duplicate Key (40).");
  EXPECT_THAT(MacroNames(store, Key::McrIdKey), ElementsAre("top")) << "no identifier wrapped round";
}

// A keyed read that finds nothing leaves no current record, so a rewrite cannot land on the
// record read before it.
TEST_F(StoreTest, AFailedKeyedReadLeavesNoRecordToRewrite) {
  OpenLibrary();
  ASSERT_EQ(AddKind(store, 2, "CLW", "Clarion Source"), kNoError);
  store.Kind2().extension = "CLW";
  ASSERT_EQ(store.GetByKey(Key::Knd2ExtKey), kNoError);
  store.ClearRecord(File::Kind2);
  store.Kind2().extension = "XYZ";
  EXPECT_EQ(store.GetByKey(Key::Knd2ExtKey), kRecordNotFound);
  EXPECT_EQ(store.PositionOf(File::Kind2), "");
  EXPECT_EQ(store.PutRecord(File::Kind2), kRecordNotAvailable);
  store.Kind().id = 2;
  ASSERT_EQ(store.GetByKey(Key::KndIdKey), kNoError);
  EXPECT_EQ(store.Kind().extension, "CLW");
  EXPECT_EQ(store.Kind().desc, "Clarion Source");
}

}  // namespace
}  // namespace kwimp::store::testing
