// kwimp-cli library check's stroke lint: what it reports, where, and what --strict makes of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_name.h"
#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;

struct LintCase {
  const char* name;
  std::string strokes;             // the block's lines, "\n" between them; the first is line 5
  std::vector<std::string> flags;  // "@KEYS" is a key table with EndKey and UpKey
  int exit;
  std::string err;  // the whole of stderr
};

// The program names files as the system writes them.
const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

class LibraryLintTest : public ::testing::TestWithParam<LintCase> {};

TEST_P(LibraryLintTest, ReportsFileLineAndColumn) {
  TempDir dir;
  const fs::path src = dir.path() / "src";
  fs::create_directories(src / "macros");
  TempDir::Write((src / "kinds.kwl").string(), "[kind]\nid = 2\nextension = CLW\ndescription = Source\n");
  TempDir::Write((src / "macros/m.kwl").string(),
                 "[macro]\nid = 1\nname = Lint/Case\nstrokes <<<\n" + GetParam().strokes + "\n>>>\n");
  TempDir::Write(dir.File("keys.clw"), "EndKey   EQUATE(0023H)\r\nUpKey    EQUATE(0026H)\r\n");
  std::vector<std::string> args{"library", "check", src.string()};
  for (const auto& f : GetParam().flags) args.push_back(f == "@KEYS" ? dir.File("keys.clw") : f);
  const CliRun run = RunCli(dir, args);
  EXPECT_EQ(run.exit, GetParam().exit) << run.err;
  std::string err = run.err;
  const std::string prefix = kwimp::files::Utf8Name(src) + kSeparator;
  for (std::size_t at; (at = err.find(prefix)) != std::string::npos;) err.erase(at, prefix.size());
  EXPECT_EQ(err, GetParam().err);
}

const std::string kAt = "macros" + kSeparator + "m.kwl:";
const std::string kMacro = ": macro \"Lint/Case\": ";

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryLintTest,
    ::testing::Values(
        LintCase{"WhatPlaysAsMeantIsQuiet",
                 "{PARM1}{EndKey}{upkey:2}{WAIT:50}{13}{'{'}x}{FORMAT(TODAY(),@D17)}{MCR:NAME}{KND2:DESC}\n"
                 "{KYSTRK:CODE}{Clipboard()}{IF(PARM1,ME,AppName)}{EndKey : 3}{EndKey }{WAIT: 5} } {0}",
                 {"--keycodes", "@KEYS", "--strict"}, 0, ""},
        LintCase{"UnclosedBrace", "a {PARM1", {}, 0,
                 kAt + "5:3: warning" + kMacro + "\"{\" is not closed on its line: the \"{\" is dropped and the rest typed\n"},
        LintCase{"SyntaxErrorAtItsColumn", "x{UPPER(PARM1}", {}, 0,
                 kAt + "5:14: warning" + kMacro +
                     "{UPPER(PARM1} is no expression (illegal expression at 12: unexpected end of expression) and no "
                     "key: typed as \"{UPPER(PARM1}\"\n"},
        LintCase{"UnknownFunctionAndArgumentCount", "{FOO(1)}{LEN(PARM1,2)}", {}, 0,
                 kAt + "5:1: warning" + kMacro +
                     "{FOO(1)} is no expression (unknown function: FOO) and no key: typed as \"{FOO(1)}\"\n" + kAt +
                     "5:9: warning" + kMacro +
                     "{LEN(PARM1,2)} is no expression (too many arguments for LEN) and no key: typed as "
                     "\"{LEN(PARM1,2)}\"\n"},
        LintCase{"WaitThatIsNoPause", "\xC3\xA4\xC3\xA4{WAIT:x}{wait:0}", {}, 0,
                 kAt + "5:3: warning" + kMacro + "{WAIT:x} is no pause: its length is no positive number, so it neither waits nor types\n" +
                     kAt + "5:11: warning" + kMacro + "{wait:0} is no pause: its length is no positive number, so it neither waits nor types\n"},
        LintCase{"KeyNamesNeedTheTable", "{EndKee}{EndKey:x}", {}, 0, ""},
        LintCase{"UnknownKeyOnItsLine", "first\n  {EndKee}", {"--keycodes", "@KEYS"}, 0,
                 kAt + "6:3: warning" + kMacro +
                     "unknown key name \"EndKee\": typed as \"{EndKee}\"; write {'{'} for a brace meant as text\n"},
        LintCase{"RepeatCountThatIsNoNumber", "{EndKey:x}{UpKey:0}", {"--keycodes", "@KEYS"}, 0,
                 kAt + "5:1: warning" + kMacro + "the repeat count \"x\" is no positive number: typed as \"{EndKey:x}\"\n" +
                     kAt + "5:11: warning" + kMacro + "the repeat count \"0\" is no positive number: typed as \"{UpKey:0}\"\n"},
        LintCase{"StrictMakesWarningsErrors", "{WAIT:}", {"--strict"}, 1,
                 kAt + "5:1: error" + kMacro + "{WAIT:} is no pause: its length is no positive number, so it neither waits nor types\n"
                     "kwimp-cli library check: 1 stroke warnings, which --strict makes errors\n"},
        LintCase{"UnreadableKeyTable", "x", {"--keycodes", "/nonexistent/keys.clw"}, 2,
                 "kwimp-cli library check: --keycodes: cannot read \"/nonexistent/keys.clw\": No such file or directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryLint, TheSuppliedLibraryPassesStrictly) {
  TempDir dir;
  const fs::path resources = fs::path(KWIMP_SOURCE_DIR) / "resources";
  const CliRun run = RunCli(dir, {"library", "check", (resources / "library").string(), "--keycodes",
                                  (resources / "keycodes.clw").string(), "--strict"});
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(" macros, "), std::string::npos) << run.out;
}

// The supplied editor rules and kinds come back from a build and an export as they are written.
TEST(LibraryLint, TheSuppliedRulesAndKindsComeBackByteForByte) {
  TempDir dir;
  const fs::path library = fs::path(KWIMP_SOURCE_DIR) / "resources" / "library";
  ASSERT_EQ(RunCli(dir, {"library", "build", library.string(), dir.File("data")}).exit, 0);
  const CliRun exported = RunCli(dir, {"library", "export", dir.File("data"), dir.File("out")});
  ASSERT_EQ(exported.exit, 0) << exported.err;
  EXPECT_NE(exported.out.find(" editor rules\n"), std::string::npos) << exported.out;
  for (const char* file : {"editors.kwl", "kinds.kwl"})
    EXPECT_EQ(TempDir::Read(dir.File("out/") + file), TempDir::Read((library / file).string())) << file;
}

TEST(LibraryLint, OptionsOfCheckAreRefusedElsewhere) {
  TempDir dir;
  const CliRun run = RunCli(dir, {"library", "build", "a", "b", "--strict"});
  EXPECT_EQ(run.exit, 2);
  EXPECT_NE(run.err.find("--strict and --keycodes go with check"), std::string::npos) << run.err;
}

}  // namespace
