// Two processes on one library: the change test of rewrites, the lock wait of transactions and a
// process that dies inside a transaction. The other process is a forked child with a store of its
// own; the parent's store has no file open when it forks, so no SQLite connection or lock is
// shared across the fork.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "store_fixture.h"
#include "tests/support/other_user.h"
#include "tests/support/child_process.h"

namespace kwimp::store::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using kwimp::testing::Child;

class StoreProcessesTest : public StoreTest {
 protected:
  // Two macros and three links, written by a store that is gone again.
  void SetUp() override {
    CreateLibrary();
    Store setup(dir.path());
    for (File f : {File::Macro, File::MacroKind}) ASSERT_EQ(setup.OpenFile(f), kNoError);
    ASSERT_EQ(AddMacro(setup, 1, "Loop"), kNoError);
    ASSERT_EQ(AddMacro(setup, 2, "Case"), kNoError);
    for (auto [m, k] : {std::pair{1, 2}, {1, 4}, {2, 4}}) ASSERT_EQ(AddLink(setup, m, k), kNoError);
  }
  void OpenMacroFiles(Store& s) {
    for (File f : {File::Macro, File::MacroKind}) ASSERT_EQ(s.OpenFile(f), kNoError);
  }
  static int ReadLoop(Store& s) {
    s.Macro().name = "Loop";
    return s.GetByKey(Key::McrKeyName);
  }
};

// The child's part of a rewrite race: read the macro, say so, wait for the go, rewrite it.
int ReadThenRewrite(Child& self, const std::filesystem::path& dir) {
  Store mine(dir);
  if (const int code = mine.OpenFile(File::Macro)) return code;
  mine.Macro().name = "Loop";
  if (const int code = mine.GetByKey(Key::McrKeyName)) return code;
  self.Tell('R');
  if (self.Next(10s) != 'G') return 1;
  mine.Macro().strokes = "theirs";
  return mine.PutRecord(File::Macro);
}

TEST_F(StoreProcessesTest, ARewriteAfterTheOtherProcesssRewriteGetsEightyNine) {
  Child other([&](Child& self) { return ReadThenRewrite(self, dir.path()); });
  ASSERT_TRUE(other.Started());
  OpenMacroFiles(store);
  ASSERT_EQ(ReadLoop(store), kNoError);
  ASSERT_EQ(other.Next(10s), 'R');
  other.Tell('G');
  ASSERT_EQ(other.ExitCode(), kNoError) << "the other process rewrote the macro";

  store.Macro().strokes = "mine";
  EXPECT_EQ(store.PutRecord(File::Macro), kRecordChanged);
  ASSERT_EQ(ReadLoop(store), kNoError);
  EXPECT_EQ(store.Macro().strokes, "theirs") << "the other process's rewrite is what is stored";
}

TEST_F(StoreProcessesTest, TheOtherProcessGetsEightyNineAfterOurRewrite) {
  Child other([&](Child& self) { return ReadThenRewrite(self, dir.path()); });
  ASSERT_TRUE(other.Started());
  OpenMacroFiles(store);
  ASSERT_EQ(other.Next(10s), 'R');
  ASSERT_EQ(ReadLoop(store), kNoError);
  store.Macro().strokes = "mine";
  ASSERT_EQ(store.PutRecord(File::Macro), kNoError);
  other.Tell('G');
  EXPECT_EQ(other.ExitCode(), kRecordChanged);
  ASSERT_EQ(ReadLoop(store), kNoError);
  EXPECT_EQ(store.Macro().strokes, "mine") << "the refused rewrite changed nothing";
}

// The child's part of the lock tests: a transaction over both files, held until it is told to
// let go ('Q') or, after 'G', for `holdAfterGo` more. It says 'L' once it holds the lock.
int HoldTransaction(Child& self, const std::filesystem::path& dir, std::chrono::milliseconds holdAfterGo) {
  Store mine(dir);
  for (File f : {File::Macro, File::MacroKind})
    if (const int code = mine.OpenFile(f)) return code;
  if (const int code = mine.BeginTransaction(1, {File::Macro, File::MacroKind})) return code;
  self.Tell('L');
  const auto told = self.Next(20s);
  if (told == 'G') std::this_thread::sleep_for(holdAfterGo);
  return mine.Rollback();
}

class LockTest : public StoreProcessesTest {
 protected:
  // Another process in a transaction over both files (HoldTransaction), and our files open.
  std::unique_ptr<Child> OtherHoldingTheLock(std::chrono::milliseconds holdAfterGo) {
    auto other = std::make_unique<Child>(
        [this, holdAfterGo](Child& self) { return HoldTransaction(self, dir.path(), holdAfterGo); });
    if (!other->Started() || other->Next(10s) != 'L') return nullptr;
    OpenMacroFiles(store);
    return other;
  }
};

TEST_F(LockTest, ATransactionWaitsItsSecondsForTheOthersLockThenFailsWithTheStoresError) {
  const auto other = OtherHoldingTheLock(0ms);
  ASSERT_TRUE(other);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(store.BeginTransaction(1, {File::Macro, File::MacroKind}), kFileSystemError);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(store.OwnErrorCode(), SQLITE_BUSY);
  EXPECT_EQ(store.OwnError(), "database is locked");
  EXPECT_FALSE(store.InTransaction());
  EXPECT_GE(waited, 900ms) << "it gave up before its second was over";
  other->Tell('Q');
  EXPECT_EQ(other->ExitCode(), kNoError);
  EXPECT_EQ(store.BeginTransaction(1, {File::Macro, File::MacroKind}), kNoError) << "free once the other ends";
  EXPECT_EQ(store.Rollback(), kNoError);
}

TEST_F(LockTest, ATransactionBeginsWhenTheOthersLockEndsWithinItsSeconds) {
  const auto other = OtherHoldingTheLock(500ms);
  ASSERT_TRUE(other);
  const auto start = std::chrono::steady_clock::now();
  other->Tell('G');  // the other lets go half a second from now
  EXPECT_EQ(store.BeginTransaction(5, {File::Macro, File::MacroKind}), kNoError);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms) << "the lock was not held";
  ASSERT_EQ(AddMacro(store, 3, "Mine"), kNoError);
  EXPECT_EQ(store.Commit(), kNoError);
  EXPECT_EQ(other->ExitCode(), kNoError);
}

// The child's part of the test of what a transaction locks: it writes a kind inside a
// transaction over the Kind file, says 'L', and commits when told 'Q'.
int WriteKindInTransaction(Child& self, const std::filesystem::path& dir) {
  Store mine(dir);
  if (const int code = mine.OpenFile(File::Kind)) return code;
  if (const int code = mine.BeginTransaction(1, {File::Kind})) return code;
  mine.ClearRecord(File::Kind);
  mine.Kind().id = 7;
  mine.Kind().extension = "TXT";
  mine.Kind().desc = "Text";
  if (const int code = mine.AddRecord(File::Kind)) return code;
  self.Tell('L');
  if (self.Next(20s) != 'Q') return 1;
  return mine.Commit();
}

// A transaction locks the files it names and no others, though every open file is attached to
// the one connection.
TEST_F(StoreProcessesTest, ATransactionLocksOnlyTheFilesItNames) {
  Child other([&](Child& self) { return WriteKindInTransaction(self, dir.path()); });
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(other.Next(10s), 'L') << "the other process writes kind.tps";
  for (File f : {File::Kind, File::Kind2, File::Macro, File::MacroKind}) ASSERT_EQ(store.OpenFile(f), kNoError);

  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError) << store.OwnError();
  ASSERT_EQ(AddMacro(store, 3, "Mine"), kNoError);
  ASSERT_EQ(AddLink(store, 3, 2), kNoError);
  EXPECT_EQ(store.Commit(), kNoError);

  EXPECT_EQ(store.BeginTransaction(1, {File::Macro, File::Kind}), kFileSystemError) << "kind.tps is the other's";
  EXPECT_EQ(store.OwnError(), "database is locked");
  EXPECT_FALSE(store.InTransaction());
  EXPECT_EQ(store.BeginTransaction(1, {File::Macro}), kNoError) << "the failed one let go of macro2.TPS";
  EXPECT_EQ(store.Rollback(), kNoError);

  other.Tell('Q');
  EXPECT_EQ(other.ExitCode(), kNoError);
  EXPECT_THAT(MacroNames(store), ElementsAre("Case", "Loop", "Mine"));
  EXPECT_THAT(Links(store), ElementsAre("1:2", "1:4", "2:4", "3:2"));
  store.Kind().extension = "txt";
  EXPECT_EQ(store.GetByKey(Key::KndExtKey), kNoError) << "the other's kind is committed";
}

struct DeathCase {
  const char* name;
  bool killed;  // kill -9 itself; otherwise _exit
  bool spill;   // write more than SQLite keeps in memory, so the file itself is changed
};

class DyingInATransaction : public StoreProcessesTest, public ::testing::WithParamInterface<DeathCase> {};

// A child's start: both files open, a transaction over them begun and macro 3 added with a link
// to each kind.
int BeginWithMacro(Store& mine, const std::string& name, std::initializer_list<int> kinds) {
  for (File f : {File::Macro, File::MacroKind})
    if (const int code = mine.OpenFile(f)) return code;
  if (const int code = mine.BeginTransaction(2, {File::Macro, File::MacroKind})) return code;
  mine.ClearRecord(File::Macro);
  mine.Macro().id = 3;
  mine.Macro().name = name;
  int code = mine.AddRecord(File::Macro);
  for (int kind : kinds) {
    mine.MacroKind() = {kind, 3};
    if (code == kNoError) code = mine.AddRecord(File::MacroKind);
  }
  return code;
}

// The child writes to both files inside one transaction (adds, a rewrite and a delete), says 'W'
// when every write went through, and ends without committing.
int WriteThenDie(Child& self, const std::filesystem::path& dir, const DeathCase& how) {
  Store mine(dir);
  int code = BeginWithMacro(mine, "Half done", {2});
  mine.Macro().name = "Loop";
  if (code == kNoError) code = mine.GetByKey(Key::McrKeyName);
  mine.Macro().strokes = "changed";
  if (code == kNoError) code = mine.PutRecord(File::Macro);
  mine.MacroKind() = {4, 2};
  if (code == kNoError) code = mine.GetByKey(Key::MacroKindKey);
  if (code == kNoError) code = mine.DeleteRecord(File::MacroKind);
  for (int id = 100; how.spill && code == kNoError && id < 1600; ++id) {
    mine.ClearRecord(File::Macro);
    mine.Macro().id = id;
    mine.Macro().name = "Bulk " + std::to_string(id);
    mine.Macro().desc = std::string(2000, 'd');
    mine.Macro().strokes = std::string(2000, 's');
    code = mine.AddRecord(File::Macro);
  }
  self.Tell(code == kNoError ? 'W' : 'F');
  if (how.killed) kill(getpid(), SIGKILL);
  _exit(0);
}

TEST_P(DyingInATransaction, LeavesBothFilesAsBefore) {
  const std::string macroBefore = kwimp::testing::TempDir::Read(PathOf(File::Macro));
  const std::string linksBefore = kwimp::testing::TempDir::Read(PathOf(File::MacroKind));
  {
    Child other([&](Child& self) { return WriteThenDie(self, dir.path(), GetParam()); });
    ASSERT_TRUE(other.Started());
    ASSERT_EQ(other.Next(10s), 'W') << "the other process wrote to both files";
    const auto status = other.Wait();
    ASSERT_TRUE(status.has_value());
    if (GetParam().killed)
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    else
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  }
  for (File f : {File::Macro, File::MacroKind})
    EXPECT_TRUE(std::filesystem::exists(PathOf(f) + "-journal")) << "the dead transaction left its journal";
  if (GetParam().spill) {
    ASSERT_NE(kwimp::testing::TempDir::Read(PathOf(File::Macro)), macroBefore) << "the file itself was written";
  }

  OpenMacroFiles(store);
  EXPECT_THAT(MacroNames(store), ElementsAre("Case", "Loop"));
  ASSERT_EQ(ReadLoop(store), kNoError);
  EXPECT_EQ(store.Macro().strokes, "");
  EXPECT_THAT(Links(store), ElementsAre("1:2", "1:4", "2:4"));
  EXPECT_EQ(kwimp::testing::TempDir::Read(PathOf(File::Macro)), macroBefore);
  EXPECT_EQ(kwimp::testing::TempDir::Read(PathOf(File::MacroKind)), linksBefore);
  // And the files take writes again.
  ASSERT_EQ(store.BeginTransaction(2, {File::Macro, File::MacroKind}), kNoError);
  ASSERT_EQ(AddMacro(store, 3, "Whole"), kNoError);
  ASSERT_EQ(AddLink(store, 3, 2), kNoError);
  EXPECT_EQ(store.Commit(), kNoError);
}

INSTANTIATE_TEST_SUITE_P(Table, DyingInATransaction,
                         ::testing::Values(DeathCase{"exit", false, false}, DeathCase{"kill9", true, false},
                                           DeathCase{"exitAfterSpill", false, true},
                                           DeathCase{"kill9AfterSpill", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default VFS with some of its functions changed becomes the default, in a child.
sqlite3_vfs* defaultVfs = nullptr;

void UseChangedVfs(void (*change)(sqlite3_vfs&)) {
  static sqlite3_vfs changed;
  defaultVfs = sqlite3_vfs_find(nullptr);
  changed = *defaultVfs;
  changed.zName = "kwimp-changed";
  change(changed);
  sqlite3_vfs_register(&changed, 1);
}

// Once armed, the process dies right after it deleted its first rollback journal: the moment a
// commit over two files has finished one of them.
bool armed = false;

int DeleteThenDie(sqlite3_vfs*, const char* path, int syncDir) {
  const int rc = defaultVfs->xDelete(defaultVfs, path, syncDir);
  if (armed && std::string_view(path).ends_with("-journal")) kill(getpid(), SIGKILL);
  return rc;
}

void UseDyingVfs() {
  UseChangedVfs([](sqlite3_vfs& vfs) { vfs.xDelete = DeleteThenDie; });
}

// The child's part of the tests of a commit that dies: macro 3 and its links in one transaction,
// committed with the changed VFS armed.
int CommitMacroWithLinks(Child& self, const std::filesystem::path& dir, std::initializer_list<int> kinds) {
  Store mine(dir);
  const int code = BeginWithMacro(mine, " Kwimp 1.0 Macros/Converted", kinds);
  self.Tell(code == kNoError ? 'W' : 'F');
  armed = true;
  return mine.Commit();
}

// Without a super-journal, a process that dies in the middle of a commit would keep the changes
// in one file and lose them in the other.
TEST_F(StoreProcessesTest, ACommitOverTwoFilesThatDiesHalfwayKeepsBothOrNeither) {
  Child other([&](Child& self) {
    UseDyingVfs();
    return CommitMacroWithLinks(self, dir.path(), {2});
  });
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(other.Next(10s), 'W');
  const auto status = other.Wait();
  ASSERT_TRUE(status && WIFSIGNALED(*status)) << "the commit got as far as deleting a journal";
  OpenMacroFiles(store);
  store.Macro().id = 3;
  const bool macroStored = store.GetByKey(Key::McrIdKey) == kNoError;
  store.MacroKind() = {2, 3};
  const bool linkStored = store.GetByKey(Key::MacroKindKey) == kNoError;
  EXPECT_EQ(macroStored, linkStored) << "macro stored: " << macroStored << ", link stored: " << linkStored;
}

// Once armed, the process dies in the middle of a commit over two files: after the super-journal
// is written and the first record file has its new pages on disk, before the second one gets its
// own.
struct CrashFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool recordFile;
};
bool superJournalWritten = false;
sqlite3_io_methods crashMethods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CrashFile*>(f)->real; }

int CrashingSync(sqlite3_file* f, int flags) {
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (armed && superJournalWritten && reinterpret_cast<CrashFile*>(f)->recordFile) kill(getpid(), SIGKILL);
  return rc;
}

int CrashingClose(sqlite3_file* f) {
  const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  sqlite3_free(Real(f));
  return rc;
}

int CrashingOpen(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags) {
  auto* mine = reinterpret_cast<CrashFile*>(file);
  mine->real = static_cast<sqlite3_file*>(sqlite3_malloc(defaultVfs->szOsFile));
  std::memset(mine->real, 0, static_cast<std::size_t>(defaultVfs->szOsFile));
  const int rc = defaultVfs->xOpen(defaultVfs, path, mine->real, flags, outFlags);
  if (rc != SQLITE_OK || !mine->real->pMethods) {
    sqlite3_free(mine->real);
    mine->base.pMethods = nullptr;
    return rc;
  }
  mine->recordFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  if (armed && (flags & SQLITE_OPEN_SUPER_JOURNAL)) superJournalWritten = true;
  // Every method but these two goes straight to the real file.
  static const bool filled = [&] {
    crashMethods = *mine->real->pMethods;
    crashMethods.iVersion = 1;  // no shared memory or memory mapping: rollback journals only
    crashMethods.xClose = CrashingClose;
    crashMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
    crashMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); };
    crashMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    crashMethods.xSync = CrashingSync;
    crashMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    crashMethods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    crashMethods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    crashMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    crashMethods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
    crashMethods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    crashMethods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    return true;
  }();
  (void)filled;
  mine->base.pMethods = &crashMethods;
  return rc;
}

void UseCrashingVfs() {
  UseChangedVfs([](sqlite3_vfs& vfs) {
    vfs.szOsFile = sizeof(CrashFile);
    vfs.xOpen = CrashingOpen;
  });
}

// Files matching a commit's super-journal ("-mj" after the name of the connection's database).
std::vector<std::filesystem::path> SuperJournalsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find("-mj") != std::string::npos) out.push_back(entry.path());
  return out;
}

// The connections' main database files in a folder.
std::vector<std::filesystem::path> MainFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".db") out.push_back(entry.path());
  return out;
}

// Every file in the folder as if written two minutes ago.
void BackDate(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - 2min);
}

// Many systems empty the temporary folder at boot. A crash in the middle of a commit followed by
// a reboot must still leave the macro with all its links or neither.
TEST_F(StoreProcessesTest, ACrashInACommitOverTwoFilesThenARebootKeepsBothOrNeither) {
  const std::filesystem::path temporary = dir.path() / "temporary";
  std::filesystem::create_directory(temporary);
  Child other([&](Child& self) {
    setenv("TMPDIR", temporary.c_str(), 1);
    UseCrashingVfs();
    return CommitMacroWithLinks(self, dir.path(), {2, 4, 6, 7});
  });
  ASSERT_TRUE(other.Started());
  ASSERT_EQ(other.Next(10s), 'W');
  const auto status = other.Wait();
  ASSERT_TRUE(status && WIFSIGNALED(*status)) << "the commit got as far as writing the first file";
  EXPECT_EQ(SuperJournalsIn(dir.path()).size(), 1u) << "the super-journal is beside the record files";
  EXPECT_TRUE(SuperJournalsIn(temporary).empty()) << "nothing of the commit is in the temporary folder";

  std::filesystem::remove_all(temporary);  // the reboot
  // Once the dead process's files are old enough to be told from a starting one's, the next
  // store clears its main database away, but keeps the super-journal that the hot journals need.
  ASSERT_EQ(MainFilesIn(dir.path()).size(), 2u) << "ours and the dead process's";
  BackDate(dir.path());
  Store next(dir.path());
  ASSERT_EQ(next.OpenFile(File::Kind), kNoError);
  EXPECT_EQ(MainFilesIn(dir.path()).size(), 2u) << "ours and the next store's";
  EXPECT_EQ(SuperJournalsIn(dir.path()).size(), 1u);
  OpenMacroFiles(store);
  store.Macro().id = 3;
  const bool macroStored = store.GetByKey(Key::McrIdKey) == kNoError;
  std::vector<std::string> links;
  for (const auto& link : Links(store))
    if (link.starts_with("3:")) links.push_back(link);
  EXPECT_EQ(links.size(), macroStored ? 4u : 0u) << "macro stored: " << macroStored << ", its links: " << links.size();
  EXPECT_TRUE(SuperJournalsIn(dir.path()).empty()) << "the recovery removed the super-journal";
}

TEST_F(StoreProcessesTest, AStoreClearsAwayWhatKilledProcessesLeftButNotALiveOnesFiles) {
  const auto others = [this](Child& self) {
    Store mine(dir.path());
    if (const int code = mine.OpenFile(File::Kind)) return code;
    self.Tell('O');
    return self.Next(20s) == 'Q' ? 0 : 1;
  };
  Child killed(others), live(others);
  ASSERT_TRUE(killed.Started() && live.Started());
  ASSERT_EQ(killed.Next(10s), 'O');
  ASSERT_EQ(live.Next(10s), 'O');
  kill(killed.Pid(), SIGKILL);
  ASSERT_TRUE(killed.Wait());
  // A super-journal of a commit that was cut short before its journals were written, and one
  // whose journal is still there.
  const auto superJournal = [&](const std::string& name, const std::string& journal) {
    const auto path = dir.path() / (".kwimp-0000000" + name + ".db-mj1234569AB");
    kwimp::testing::TempDir::Write(path.string(), journal + std::string(1, '\0'));
    return path;
  };
  const auto unneeded = superJournal("1", (dir.path() / "never-written-journal").string());
  const auto needed = superJournal("2", PathOf(File::Macro));
  const auto damaged = dir.path() / ".kwimp-0000000d.db";  // its process died writing it
  kwimp::testing::TempDir::Write(damaged.string(), "SQLite format 3");
  ASSERT_EQ(MainFilesIn(dir.path()).size(), 4u) << "ours, the killed one's, the damaged one and the live one's";
  BackDate(dir.path());

  Store next(dir.path());
  ASSERT_EQ(next.OpenFile(File::Kind), kNoError);
  EXPECT_EQ(MainFilesIn(dir.path()).size(), 3u) << "ours, the live one's and the next store's";
  EXPECT_FALSE(std::filesystem::exists(unneeded));
  EXPECT_TRUE(std::filesystem::exists(needed));
  EXPECT_FALSE(std::filesystem::exists(damaged));
  live.Tell('Q');
  EXPECT_EQ(live.ExitCode(), 0);
  EXPECT_EQ(MainFilesIn(dir.path()).size(), 2u) << "a store removes its file as it closes";
}

// Root may write anywhere, so the reader is a child that has become nobody.
TEST_F(StoreProcessesTest, AStoreReadsADataDirectoryItCannotWriteTo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  Child reader([&](Child&) {
    if (!kwimp::testing::BecomeUser(kwimp::testing::kUnprivilegedId)) return 100;
    Store mine(dir.path());
    for (File f : {File::Macro, File::MacroKind})
      if (const int code = mine.OpenFile(f)) return code;
    return MacroNames(mine) == std::vector<std::string>{"Case", "Loop"} && Links(mine).size() == 3 ? 0 : 101;
  });
  EXPECT_EQ(reader.ExitCode(), 0);
  EXPECT_EQ(MainFilesIn(dir.path()).size(), 1u) << "only ours";
}

}  // namespace
}  // namespace kwimp::store::testing
