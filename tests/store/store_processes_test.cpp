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
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "store_fixture.h"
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

// The child writes to both files inside one transaction (adds, a rewrite and a delete), says 'W'
// when every write went through, and ends without committing.
int WriteThenDie(Child& self, const std::filesystem::path& dir, const DeathCase& how) {
  Store mine(dir);
  for (File f : {File::Macro, File::MacroKind})
    if (const int code = mine.OpenFile(f)) return code;
  if (const int code = mine.BeginTransaction(2, {File::Macro, File::MacroKind})) return code;
  mine.ClearRecord(File::Macro);
  mine.Macro().id = 3;
  mine.Macro().name = "Half done";
  int code = mine.AddRecord(File::Macro);
  mine.MacroKind() = {2, 3};
  if (code == kNoError) code = mine.AddRecord(File::MacroKind);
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

// A VFS like the default one that, once armed, kills the process right after it deleted its
// first rollback journal: the moment a commit over two files has finished one of them.
sqlite3_vfs* defaultVfs = nullptr;
bool armed = false;

int DeleteThenDie(sqlite3_vfs*, const char* path, int syncDir) {
  const int rc = defaultVfs->xDelete(defaultVfs, path, syncDir);
  if (armed && std::string_view(path).ends_with("-journal")) kill(getpid(), SIGKILL);
  return rc;
}

void UseDyingVfs() {
  static sqlite3_vfs dying;
  defaultVfs = sqlite3_vfs_find(nullptr);
  dying = *defaultVfs;
  dying.zName = "kwimp-dying";
  dying.xDelete = DeleteThenDie;
  sqlite3_vfs_register(&dying, 1);
}

// Disabled: fails as long as the store's connection has no main database file. SQLite then
// commits each ATTACHed file on its own, without a super-journal, so a process that dies in the
// middle of a commit keeps the changes in one file and loses them in the other.
TEST_F(StoreProcessesTest, ACommitOverTwoFilesThatDiesHalfwayKeepsBothOrNeither) {
  Child other([&](Child& self) {
    UseDyingVfs();
    Store mine(dir.path());
    for (File f : {File::Macro, File::MacroKind})
      if (const int code = mine.OpenFile(f)) return code;
    if (const int code = mine.BeginTransaction(2, {File::Macro, File::MacroKind})) return code;
    int code = AddMacro(mine, 3, "Both or neither");
    if (code == kNoError) code = AddLink(mine, 3, 2);
    self.Tell(code == kNoError ? 'W' : 'F');
    armed = true;
    return mine.Commit();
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

}  // namespace
}  // namespace kwimp::store::testing
