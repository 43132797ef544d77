// kwimp-cli on data directories that are written oddly or cannot be opened: every verb works on
// a path the system takes, and one it cannot open is refused with the true reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/other_user.h"
#include "tests/cli/run_cli.h"

namespace {

namespace fs = std::filesystem;
using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;

// One row of the table. The test reads the first two words of `verb` to decide which arguments to
// add, so a row needs at least two.
struct DataCase {
  const char* name;
  // Turns the built data directory into the case's and gives the path to name it by.
  std::function<std::string(const fs::path& data)> make;
  std::vector<std::string> verb;  // the data directory is added last, an output folder before it where needed
  bool asNobody;                  // root may read anything: run as nobody
  int exit;
  std::string errHas;
};

class DataDirectory : public ::testing::TestWithParam<DataCase> {};

// A copy of the data directory at a path of `length` characters.
std::string Nested(const fs::path& data, std::size_t length) {
  // Built from several folders because common file systems limit a single name to 255 bytes.
  // `length` must exceed the length of the parent path, or the subtraction below wraps around.
  fs::path deep = data.parent_path();
  while (deep.string().size() + 201 < length) deep /= std::string(200, 'd');
  // The last name fills up the rest, less one for the separator. With a parent of 20 characters
  // and a length of 505, the loop goes to 221 and 422 and stops, as 623 would be too long; 82
  // letters then give 422 + 1 + 82 = 505.
  deep /= std::string(length - deep.string().size() - 1, 'e');
  fs::create_directories(deep);
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), deep / entry.path().filename());
  return deep.string();
}

// Builds a good data directory, lets the case spoil or rename it, then runs the verb on the name
// the case returns. The build must come first, as the cases alter files it has made.
TEST_P(DataDirectory, WorksOrSaysWhyNot) {
  const DataCase& c = GetParam();
  if (c.asNobody && geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  TempDir dir;
  const fs::path data = dir.path() / "data";
  ASSERT_EQ(RunCli(dir, {"library", "build", KWIMP_SOURCE_DIR "/resources/library", data.string()}).exit, 0);
  TempDir::Write(dir.File("keys.clw"), "EnterKey EQUATE(13)\n");
  // A lock file left by the build would belong to the user who built, and could stop another user
  // before the file the case is about. Removing a file that is not there is no error.
  fs::remove(data / "kwimp.lock");
  // Another user must be able to pass through both directories, so that a refusal comes from the
  // one file the case has closed.
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(data, fs::perms::all);
  std::vector<std::string> args = c.verb;
  if (args[0] == "keys") args.insert(args.end(), {"--force", dir.File("keys.clw")});
  if (args[1] == "export") args.insert(args.end(), {"--force", dir.File("out")});
  const std::string named = c.make(data);
  // An export takes the data directory before its output folder, as in "library export --force
  // DATA OUT"; the other verbs take it last, as in "keys import --force keys.clw DATA".
  args.insert(args[1] == "export" ? args.end() - 1 : args.end(), named);
  const CliRun run = RunCli(dir, args, {}, [&] {
    // 126 is neither of the statuses the table expects, so a failed change of user fails the case
    // instead of passing for a refusal.
    if (c.asNobody && !kwimp::testing::BecomeUser(kwimp::testing::kUnprivilegedId)) _exit(126);
  });
  EXPECT_EQ(run.exit, c.exit) << run.err;
  // A case without a text demands silence; searching for an empty string would accept any output.
  if (c.errHas.empty())
    EXPECT_EQ(run.err, "");
  else
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
}

// For an absolute path this gives two slashes in front, such as "//tmp/data". POSIX leaves the
// meaning of exactly two to the system, and Linux reads them as one.
const auto kLeadingSlashes = [](const fs::path& data) { return "/" + data.string(); };

// The two long paths lie on either side of the limit: with "/kind.tps" added, 505 becomes 514
// characters and is refused, while 490 becomes 499 and works.
INSTANTIATE_TEST_SUITE_P(
    Table, DataDirectory,
    ::testing::Values(
        DataCase{"LeadingDoubleSlashExport", kLeadingSlashes, {"library", "export"}, false, 0, ""},
        DataCase{"LeadingDoubleSlashKeys", kLeadingSlashes, {"keys", "import"}, false, 0, ""},
        DataCase{"LeadingDoubleSlashBuild", kLeadingSlashes,
                 {"library", "build", "--force", KWIMP_SOURCE_DIR "/resources/library"}, false, 0, ""},
        DataCase{"UnreadableRecordFile",
                 [](const fs::path& data) {
                   // The file stays in place without any rights, so opening it is denied rather
                   // than finding nothing.
                   fs::permissions(data / "kind.tps", fs::perms::none);
                   return data.string();
                 },
                 {"library", "export"}, true, 1, "kind.tps: Access Denied (5)"},
        DataCase{"UnreadableKeyFile",
                 [](const fs::path& data) {
                   fs::permissions(data / "KEYSTROKE.TPS", fs::perms::none);
                   return data.string();
                 },
                 {"keys", "import"}, true, 1, "KEYSTROKE.TPS: Access Denied (5)"},
        DataCase{"PathTooLong", [](const fs::path& data) { return Nested(data, 505); }, {"library", "export"}, false, 1,
                 "kind.tps: path too long for the system"},
        DataCase{"PathJustShortEnough", [](const fs::path& data) { return Nested(data, 490); }, {"library", "export"},
                 false, 0, ""},
        DataCase{"DirectoryInPlaceOfTheMacroFile",
                 [](const fs::path& data) {
                   // The file has to go first, since a directory cannot be made under a name that
                   // is taken.
                   fs::remove(data / "macro2.TPS");
                   fs::create_directory(data / "macro2.TPS");
                   return data.string();
                 },
                 {"library", "export"}, false, 1, "macro2.TPS: a directory, not a file"},
        DataCase{"DirectoryInPlaceOfTheKeyFile",
                 [](const fs::path& data) {
                   // The same for the key import, which works on this file where the export reads
                   // the macro file.
                   fs::remove(data / "KEYSTROKE.TPS");
                   fs::create_directory(data / "KEYSTROKE.TPS");
                   return data.string();
                 },
                 {"keys", "import"}, false, 1, "KEYSTROKE.TPS: a directory, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
