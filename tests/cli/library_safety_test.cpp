// Library builds and exports under races, kills, full disks and a running program: the data
// directory always holds the old library or the new one, whole, and an export folder the previous
// export or the new one. Builders and the program are forked children or kwimp-cli; a full disk
// is a file size limit on the writer, which makes its writes fail as a full disk does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fake/scripted_message_box.h"
#include "store/errors.h"
#include "store/file_use.h"
#include "store/library_files.h"
#include "store/library_swap.h"
#include "tests/support/other_user.h"
#include "tests/cli/run_cli.h"
#include "tests/support/child_process.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kwimp::testing::Child;
using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;

// `perTopic` macros under each first branch, each linked to every one of `kinds` kinds.
Library MakeLibrary(const std::vector<std::string>& topics, int kinds, int perTopic, std::size_t strokes = 20) {
  Library library;
  for (int k = 1; k <= kinds; ++k) {
    LibraryKind kind;
    kind.record.id = k;
    kind.record.extension = "E" + std::to_string(k);
    kind.record.desc = topics.front() + " kind " + std::to_string(k);
    library.kinds.push_back(kind);
  }
  for (const auto& topic : topics)
    for (int m = 1; m <= perTopic; ++m) {
      LibraryMacro macro;
      macro.record.id = static_cast<std::int32_t>(library.macros.size()) + 1;
      macro.record.name = topic + "/macro " + std::to_string(m);
      macro.record.strokes = std::string(strokes, 'x');
      for (int k = 1; k <= kinds; ++k) macro.kinds.push_back(k);
      library.macros.push_back(macro);
    }
  return library;
}

std::string Describe(const Library& library, std::int64_t keys) {
  std::string out;
  for (const auto& k : library.kinds) out += "kind " + k.record.desc + "; ";
  for (const auto& m : library.macros) out += m.record.name + " x" + std::to_string(m.kinds.size()) + "; ";
  return out + std::to_string(keys) + " keys";
}

// What a data directory holds, read as an export reads it, or why it cannot be read.
std::string Contents(const fs::path& data) {
  Library library;
  std::vector<std::string> problems;
  if (std::string error = ReadDataFiles(data, library, problems); !error.empty()) return error;
  Store keys(data);
  if (keys.OpenFile(File::KeyStroke) != kNoError) return "no key table";
  return Describe(library, keys.RecordCount(File::KeyStroke));
}

// Every file under `folder` with its size and a hash of its text.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) {
      const std::string text = TempDir::Read(entry.path().string());
      out[fs::relative(entry.path(), folder).string()] =
          std::to_string(text.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(text));
    }
  return out;
}

// Writes past this size fail as on a full disk (SIGXFSZ ignored: the write returns EFBIG).
void FillTheDiskAt256K() {
  const rlimit limit{256 * 1024, 256 * 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_IGN);
}

// The step hook of a forked builder: killed at one step, or held there until told to go on.
std::string killAt, holdAt;
Child* self = nullptr;
void KillOrHold(std::string_view step) {
  if (step == killAt) raise(SIGKILL);
  if (step == holdAt && self) {
    self->Tell('H');
    self->Next(20s);
  }
}

class LibrarySafetyTest : public ::testing::Test {
 protected:
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const Library old = MakeLibrary({"Old"}, 3, 4);
  const Library fresh = MakeLibrary({"New"}, 2, 30);

  // The old library, with one key in its key table.
  void SetUp() override {
    ASSERT_EQ(BuildDataFiles(old, data, false), "");
    Store keys(data);
    ASSERT_EQ(keys.OpenFile(File::KeyStroke), kNoError);
    keys.KeyStroke() = {"ENTER", 13};
    ASSERT_EQ(keys.AddRecord(File::KeyStroke), kNoError);
  }
  std::string Old() const { return Describe(old, 1); }
  std::string New() const { return Describe(fresh, 0); }
  bool LeftOvers() const { return fs::exists(data / kStagingFolder) || fs::exists(data / kSwapFolder); }
  // `library` as a source folder for kwimp-cli.
  std::string Source(const Library& library, const std::string& name) {
    std::vector<std::string> problems;
    EXPECT_EQ(WriteLibrarySource(library, dir.path() / name, false, problems), "");
    return (dir.path() / name).string();
  }
  std::string InUseBy(const std::string& who, pid_t pid) const {
    return fs::absolute(data).lexically_normal().string() + " is in use by " + who + " (pid " + std::to_string(pid) +
           ")";
  }
  // Builds `library` in a forked child whose step hook is set.
  std::unique_ptr<Child> Builder(const Library& library) {
    return std::make_unique<Child>([&](Child& child) {
      self = &child;
      SetBuildStepHook(KillOrHold);
      return BuildDataFiles(library, data, true).empty() ? 0 : 1;
    });
  }
};

struct KillCase {
  const char* step;
  const char* leftFolder;  // what the killed builder leaves
  bool newLibrary;         // what is there for the next reader
  bool programReadsFirst;  // the program's file opening comes first, not an export
};

class BuildKilled : public LibrarySafetyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(BuildKilled, LeavesTheOldLibraryOrTheNewOneWhole) {
  const KillCase& c = GetParam();
  killAt = c.step;
  auto builder = Builder(fresh);
  ASSERT_TRUE(builder->Started());
  const auto status = builder->Wait();
  killAt.clear();
  ASSERT_TRUE(status && WIFSIGNALED(*status)) << "the build ended before " << c.step;
  EXPECT_TRUE(c.leftFolder ? fs::exists(data / c.leftFolder) : !LeftOvers());

  if (c.programReadsFirst) {
    Store store(data);
    fake::ScriptedMessageBox box;
    std::vector<int> ended;
    Session session(store, box, [&](int code) { ended.push_back(code); });
    for (File f : {File::KeyStroke, File::Kind2, File::Macro, File::MacroKind}) EXPECT_TRUE(session.files.Take(f));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(store.RecordCount(File::Macro), static_cast<std::int64_t>((c.newLibrary ? fresh : old).macros.size()));
    for (File f : {File::KeyStroke, File::Kind2, File::Macro, File::MacroKind}) session.files.Give(f);
  }
  EXPECT_EQ(Contents(data), c.newLibrary ? New() : Old());
  EXPECT_FALSE(fs::exists(data / kSwapFolder)) << "the reader finishes the swap";

  const Library next = MakeLibrary({"Next"}, 1, 3);
  ASSERT_EQ(BuildDataFiles(next, data, true), "");
  EXPECT_EQ(Contents(data), Describe(next, 0));
  EXPECT_FALSE(LeftOvers()) << "the next build removes what the killed one left";
}

INSTANTIATE_TEST_SUITE_P(
    AtEveryStep, BuildKilled,
    ::testing::Values(KillCase{"locked", nullptr, false, false},
                      KillCase{"kinds written", kStagingFolder, false, false},
                      KillCase{"kinds written", kStagingFolder, false, true},
                      KillCase{"staged", kStagingFolder, false, false},
                      KillCase{"committed", kSwapFolder, true, false},
                      KillCase{"moved kind.tps", kSwapFolder, true, false},
                      KillCase{"moved kind.tps", kSwapFolder, true, true},
                      KillCase{"moved macro2.TPS", kSwapFolder, true, false},
                      KillCase{"moved MACROKIND.TPS", kSwapFolder, true, false},
                      KillCase{"moved KEYSTROKE.TPS", kSwapFolder, true, false}));

TEST_F(LibrarySafetyTest, TwoBuildersAtOnceLeaveOneWholeLibrary) {
  const Library a = MakeLibrary({"Alpha"}, 2, 40), b = MakeLibrary({"Beta"}, 4, 25);
  // Exit codes: 0 built, 3 refused because the other one builds, 1 any other failure.
  const auto build = [this](const Library& library) {
    return [this, wanted = &library](Child& child) {
      if (child.Next(10s) != 'G') return 1;
      const std::string error = BuildDataFiles(*wanted, data, true);
      if (error.empty()) return 0;
      if (error.find(" is in use by a library build (pid ") != std::string::npos) return 3;
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    };
  };
  for (int round = 0; round < 30; ++round) {
    Child first(build(a)), second(build(b));
    ASSERT_TRUE(first.Started() && second.Started());
    first.Tell('G');
    second.Tell('G');
    const int x = first.ExitCode(), y = second.ExitCode();
    ASSERT_TRUE((x == 0 || x == 3) && (y == 0 || y == 3) && (x == 0 || y == 0))
        << "round " << round << ": " << x << " " << y;
    const std::string now = Contents(data);
    // The library of one that built, whole; when both built, either may have been last.
    std::vector<std::string> built;
    if (x == 0) built.push_back(Describe(a, 0));
    if (y == 0) built.push_back(Describe(b, 0));
    EXPECT_NE(std::find(built.begin(), built.end(), now), built.end()) << "round " << round << ": " << now;
    ASSERT_FALSE(LeftOvers()) << "round " << round;
  }
}

TEST_F(LibrarySafetyTest, ABuildUnderwayTurnsAwayOtherBuildersAndKeyImports) {
  const std::string source = Source(old, "src");
  holdAt = "staged";
  auto builder = Builder(fresh);
  holdAt.clear();
  ASSERT_EQ(builder->Next(10s), 'H');
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"library", "build", "--force", source, data.string()},
           {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", data.string()},
           {"library", "export", data.string(), (dir.path() / "out").string()}}) {
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.exit, 1) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find(InUseBy("a library build", builder->Pid())), std::string::npos) << run.err;
  }
  builder->Tell('G');
  EXPECT_EQ(builder->ExitCode(), 0);
  EXPECT_EQ(Contents(data), New());
}

TEST_F(LibrarySafetyTest, TheRunningProgramTurnsAwayBuildersAndKeyImports) {
  const std::string source = Source(fresh, "src");
  Child program([&](Child& child) {
    Store store(data);
    fake::ScriptedMessageBox box;
    Session session(store, box, [](int) {});
    for (File f : {File::KeyStroke, File::Kind2, File::Macro, File::MacroKind})
      if (!session.files.Take(f)) return 1;
    child.Tell('O');
    return child.Next(20s) == 'G' ? 0 : 1;
  });
  ASSERT_EQ(program.Next(10s), 'O');
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"library", "build", "--force", source, data.string()},
           {"keys", "import", KWIMP_SOURCE_DIR "/resources/keycodes.clw", data.string()}}) {
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.exit, 1) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find(InUseBy("the program kwimp", program.Pid())), std::string::npos) << run.err;
  }
  EXPECT_EQ(Contents(data), Old()) << "an export reads beside the program";
  program.Tell('G');
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_EQ(RunCli(dir, {"library", "build", "--force", source, data.string()}).exit, 0);
  EXPECT_EQ(Contents(data), New());
}

TEST_F(LibrarySafetyTest, TheProgramStartingDuringABuildWaitsForItAndOpensTheNewLibrary) {
  holdAt = "staged";
  auto builder = Builder(fresh);
  holdAt.clear();
  ASSERT_EQ(builder->Next(10s), 'H');
  Store store(data);
  fake::ScriptedMessageBox box;
  std::vector<int> ended;
  Session session(store, box, [&](int code) { ended.push_back(code); });
  bool opened = false;
  std::thread program([&] { opened = session.files.Take(File::Macro); });
  // Each try of the program adds its line to the lock file before it is refused.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (TempDir::Read((data / directory_lock::kFileName).string()).find("the program kwimp") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  builder->Tell('G');
  program.join();
  EXPECT_EQ(builder->ExitCode(), 0);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(store.RecordCount(File::Macro), static_cast<std::int64_t>(fresh.macros.size()));
}

TEST_F(LibrarySafetyTest, ABuildOnAFullDiskLeavesTheOldLibrary) {
  const std::string big = Source(MakeLibrary({"Big"}, 2, 400, 1500), "big");
  const CliRun run = RunCli(dir, {"library", "build", "--force", big, data.string()}, {}, FillTheDiskAt256K);
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find((data / "macro2.TPS").string()), std::string::npos) << run.err;
  EXPECT_EQ(Contents(data), Old());
  EXPECT_FALSE(LeftOvers());
}

TEST_F(LibrarySafetyTest, AnExportOnAFullDiskLeavesThePreviousExport) {
  const fs::path out = dir.path() / "out", bigData = dir.path() / "big";
  ASSERT_EQ(RunCli(dir, {"library", "export", data.string(), out.string()}).exit, 0);
  const auto previous = Tree(out);
  ASSERT_EQ(BuildDataFiles(MakeLibrary({"Big"}, 2, 400, 1500), bigData, false), "");
  const CliRun run =
      RunCli(dir, {"library", "export", "--force", bigData.string(), out.string()}, {}, FillTheDiskAt256K);
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find((out / "macros" / "big.kwl").string() + ": cannot write"), std::string::npos) << run.err;
  EXPECT_EQ(Tree(out), previous);
}

struct SwapCase {
  const char* name;
  bool asNobody;  // root may write anywhere: the export runs as nobody, whom out/macros/ refuses
  void (*prepare)(const fs::path& out);
  const char* errHas;  // after the export folder's path
};

class AnExportThatCannotPutAFileInPlace : public LibrarySafetyTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(AnExportThatCannotPutAFileInPlace, LeavesThePreviousExport) {
  const SwapCase& c = GetParam();
  if (c.asNobody && geteuid() != 0) GTEST_SKIP() << "needs root to run the export as another user";
  const fs::path out = dir.path() / "out", other = dir.path() / "other";
  ASSERT_EQ(RunCli(dir, {"library", "export", data.string(), out.string()}).exit, 0);
  ASSERT_EQ(BuildDataFiles(MakeLibrary({"Old", "Extra"}, 2, 3), other, false), "");
  for (const auto& folder : {dir.path(), other, out}) fs::permissions(folder, fs::perms::all);
  for (const auto& entry : fs::directory_iterator(other)) fs::permissions(entry.path(), fs::perms::all);
  c.prepare(out);
  const auto previous = Tree(out);

  const CliRun run = RunCli(dir, {"library", "export", "--force", other.string(), out.string()}, {}, [&] {
    if (c.asNobody && !kwimp::testing::BecomeUser(kwimp::testing::kUnprivilegedId)) _exit(126);
  });
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.err.find(out.string() + c.errHas), std::string::npos) << run.err;
  EXPECT_EQ(Tree(out), previous);
  EXPECT_FALSE(fs::exists(out / ".kwimp-export"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnExportThatCannotPutAFileInPlace,
    ::testing::Values(SwapCase{"MacrosFolderNotWritable", true, [](const fs::path&) {},
                               "/macros/old.kwl: cannot replace: Permission denied"},
                      SwapCase{"ADirectoryWhereANewFileGoes", false,
                               [](const fs::path& out) { fs::create_directories(out / "macros" / "extra.kwl" / "x"); },
                               "/macros/extra.kwl: cannot replace"}),
    [](const auto& info) { return std::string(info.param.name); });

// A kill in the middle of the swap leaves previous files moved aside in the export folder.
TEST_F(LibrarySafetyTest, AnExportKilledWhileSwappingHasThePreviousFilesPutBackByTheNext) {
  const fs::path out = dir.path() / "out";
  ASSERT_EQ(RunCli(dir, {"library", "export", data.string(), out.string()}).exit, 0);
  const auto previous = Tree(out);
  fs::create_directories(out / ".kwimp-export" / "previous" / "macros");
  for (const char* file : {"kinds.kwl", "macros/old.kwl"})
    fs::rename(out / file, out / ".kwimp-export" / "previous" / file);

  const CliRun refused = RunCli(dir, {"library", "export", data.string(), out.string()});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_NE(refused.err.find("exists; give --force to replace it"), std::string::npos) << refused.err;
  EXPECT_EQ(Tree(out), previous);
}

TEST_F(LibrarySafetyTest, AnExportReplacesTheWholeSetAndRefusesWithoutForce) {
  const fs::path out = dir.path() / "out", two = dir.path() / "two";
  ASSERT_EQ(BuildDataFiles(MakeLibrary({"Alpha", "Beta"}, 1, 2), two, false), "");
  ASSERT_EQ(RunCli(dir, {"library", "export", two.string(), out.string()}).exit, 0);
  ASSERT_TRUE(fs::exists(out / "macros" / "beta.kwl"));

  const CliRun refused = RunCli(dir, {"library", "export", data.string(), out.string()});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_NE(refused.err.find("exists; give --force to replace it"), std::string::npos) << refused.err;
  ASSERT_EQ(RunCli(dir, {"library", "export", "--force", data.string(), out.string()}).exit, 0);
  std::vector<std::string> files;
  for (const auto& [file, text] : Tree(out)) files.push_back(file);
  EXPECT_EQ(files, (std::vector<std::string>{"kinds.kwl", "macros/old.kwl"})) << "beta.kwl is gone";
  const CliRun rebuilt = RunCli(dir, {"library", "build", out.string(), (dir.path() / "again").string()});
  EXPECT_EQ(rebuilt.out, "3 kinds, 4 macros, 12 links\n") << rebuilt.err;
}

}  // namespace
}  // namespace kwimp::store
