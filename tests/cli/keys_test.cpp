// kwimp-cli keys import, run as a program: what it stores, what it says it stored, and when
// it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/errors.h"
#include "store/store.h"
#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;

constexpr char kOldKeys[] = "OldKey EQUATE(0070H)\r\nOtherKey EQUATE(0071H)\r\n";

struct ImportCase {
  const char* name;
  bool heldBefore;                // the table already holds the keys of kOldKeys
  std::string source;             // the key-code file's text; "@DIR" imports a directory instead
  std::vector<std::string> flags;
  int exit;
  std::string out;
  std::vector<std::string> err;   // every line of stderr, "@SRC" and "@DATA" standing for the paths
  std::vector<std::string> keysAfter;  // NAME=code, in file order
};

// A "/" after a mark is the system's separator, which the program names files with.
std::string Expand(std::string s, const std::string& source, const std::string& data) {
  const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@SRC", source}, {"@DATA", data}})
    for (std::size_t at; (at = s.find(mark)) != std::string::npos;)
      s.replace(at, s.compare(at + mark.size(), 1, "/") == 0 ? mark.size() + 1 : mark.size(),
                s.compare(at + mark.size(), 1, "/") == 0 ? value + separator : value);
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::vector<std::string> StoredKeys(const std::string& data) {
  kwimp::store::Store store(data);
  std::vector<std::string> keys;
  const int opened = store.OpenFile(kwimp::store::File::KeyStroke);
  if (opened == kwimp::store::kFileNotFound) return {};
  if (opened != kwimp::store::kNoError) return {"(cannot open)"};
  store.SetToFile(kwimp::store::File::KeyStroke);
  while (store.ReadNext(kwimp::store::File::KeyStroke) == 0)
    keys.push_back(store.KeyStroke().name + "=" + std::to_string(store.KeyStroke().code));
  return keys;
}

class KeysImport : public ::testing::TestWithParam<ImportCase> {};

TEST_P(KeysImport, StoresAndReportsExactly) {
  const ImportCase& c = GetParam();
  TempDir dir;
  const std::string data = dir.File("data");
  std::filesystem::create_directory(data);
  TempDir::Write(dir.File("old.clw"), kOldKeys);
  if (c.heldBefore) {
    const CliRun setup = RunCli(dir, {"keys", "import", dir.File("old.clw"), data});
    ASSERT_EQ(setup.exit, 0) << setup.err;
  }
  std::string source = dir.File("keycodes.clw");
  if (c.source == "@DIR") {
    source = dir.File("folder.clw");
    std::filesystem::create_directory(source);
  } else if (c.source != "@MISSING") {
    TempDir::Write(source, c.source);
  }
  std::vector<std::string> args = {"keys", "import"};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  args.push_back(source);
  args.push_back(data);
  const CliRun run = RunCli(dir, args);
  EXPECT_EQ(run.exit, c.exit) << run.err;
  EXPECT_EQ(run.out, Expand(c.out, source, data));
  std::vector<std::string> err;
  for (const auto& line : c.err) err.push_back(Expand(line, source, data));
  EXPECT_EQ(Lines(run.err), err);
  EXPECT_EQ(StoredKeys(data), c.keysAfter);
}

const std::vector<std::string> kOld = {"OLDKEY=112", "OTHERKEY=113"};

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysImport,
    ::testing::Values(
        ImportCase{"StoresAllAndSaysSo", false, "F1Key EQUATE(0070H)\r\nEnterKey EQUATE(000DH)\r\n", {}, 0,
                   "2 keys\n", {}, {"F1KEY=112", "ENTERKEY=13"}},
        // A name cut to 20 characters that meets another is left out, and both are named; a
        // second name of a code is kept under a stored value of its own.
        ImportCase{"NamesEveryCutAndDroppedName", false,
                   "CtrlShiftMouseCenter  EQUATE(0307H)\n"
                   "CtrlShiftMouseCenter2 EQUATE(0308H)\n"
                   "AbcdefghijklmnopqrstuvW EQUATE(0309H)\n"
                   "EnterKey EQUATE(000DH)\n"
                   "ENTERKEY EQUATE(000EH)\n"
                   "Return EQUATE(000DH)\n"
                   "! comment\n"
                   "Huge EQUATE(0FFFFFFFFFH)\n",
                   {}, 0, "4 keys, 3 left out\n",
                   {"@SRC:2: \"CtrlShiftMouseCenter2\" is cut to 20 characters, CTRLSHIFTMOUSECENTER, "
                    "the name of line 1: left out",
                    "@SRC:3: \"AbcdefghijklmnopqrstuvW\" is cut to 20 characters: ABCDEFGHIJKLMNOPQRST",
                    "@SRC:5: ENTERKEY is the name of line 4 too: left out",
                    "@SRC:6: RETURN has the code 000DH of line 4 (ENTERKEY): kept as another name of that key",
                    "@SRC:8: the key code is too large: left out"},
                   {"CTRLSHIFTMOUSECENTER=775", "ABCDEFGHIJKLMNOPQRST=777", "ENTERKEY=13", "RETURN=-10000000013"}},
        ImportCase{"CarriageReturnLineEnds", false, "F1Key EQUATE(0070H)\rEnterKey EQUATE(000DH)\r! last\r", {}, 0,
                   "2 keys\n", {}, {"F1KEY=112", "ENTERKEY=13"}},
        // A name is stored as text, so one that is no text refuses the file, as a library's does;
        // other bytes of a line (an IDE's comment in its own code page) are not stored.
        ImportCase{"NulInANameIsRefused", false, std::string("F1Key EQUATE(0070H)\nEn\0ter EQUATE(000DH)\n", 41), {},
                   1, "", {"kwimp-cli keys: @SRC:2: NUL byte at column 3 in the name \"En\\x00ter\""},
                   {}},
        ImportCase{"InvalidUtf8InANameIsRefused", true, "F1Key EQUATE(0070H) ! F\xE9nf\nEnt\xE9r EQUATE(000DH)\n",
                   {"--force"}, 1, "",
                   {"kwimp-cli keys: @SRC:2: invalid UTF-8 at column 4 in the name \"Ent\\xE9r\""},
                   kOld},
        ImportCase{"OtherBytesOfALineAreNotStored", false, "F1Key EQUATE(0070H) ! Touche F\xE9nf\n", {}, 0, "1 keys\n",
                   {}, {"F1KEY=112"}},
        ImportCase{"NoKeyLineIsAnError", false, "hello world\n", {}, 1, "",
                   {"kwimp-cli keys: @SRC holds no key line (NAME EQUATE(code)): nothing imported"}, {}},
        ImportCase{"EmptyFileIsAnError", false, "", {}, 1, "",
                   {"kwimp-cli keys: @SRC holds no key line (NAME EQUATE(code)): nothing imported"}, {}},
        ImportCase{"MissingFileIsNamed", false, "@MISSING", {}, 1, "",
                   {"kwimp-cli keys: cannot read \"@SRC\": No such file or directory"}, {}},
        ImportCase{"DirectoryIsNamed", false, "@DIR", {}, 1, "",
                   {"kwimp-cli keys: cannot read \"@SRC\": is a directory"}, {}},
        ImportCase{"HeldTableIsRefused", true, "NewKey EQUATE(0072H)\n", {}, 1, "",
                   {"kwimp-cli keys: @DATA/KEYSTROKE.TPS already holds 2 keys: nothing imported "
                    "(--force replaces them)"},
                   kOld},
        ImportCase{"ForceReplacesTheHeldTable", true, "NewKey EQUATE(0072H)\nOldKey EQUATE(0073H)\n",
                   {"--force"}, 0, "2 keys\n", {}, {"NEWKEY=114", "OLDKEY=115"}},
        ImportCase{"ForceWithoutKeyLinesKeepsTheOldKeys", true, "nothing here\n", {"--force"}, 1, "",
                   {"kwimp-cli keys: @SRC holds no key line (NAME EQUATE(code)): nothing imported"}, kOld},
        ImportCase{"ForceWithAMissingFileKeepsTheOldKeys", true, "@MISSING", {"--force"}, 1, "",
                   {"kwimp-cli keys: cannot read \"@SRC\": No such file or directory"}, kOld}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeysImportUsage, WrongWordsAreAUsageError) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"keys"}, {"keys", "import", "a"}, {"keys", "import", "--forse", "a", "b"},
        {"keys", "export", "a", "b"}}) {
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.exit, 2) << args.back();
    EXPECT_NE(run.err.find("usage: kwimp-cli keys import [--force] KEYCODES_FILE DATA_DIR"), std::string::npos)
        << run.err;
  }
}

}  // namespace
