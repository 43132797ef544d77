// kwimp-cli scan over described windows, run as a program: what the foreground scan makes of
// IDE frames, embed editors and other programs' windows, and what it keeps between them.
#include <gtest/gtest.h>

#include <ostream>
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
using Args = std::vector<std::string>;

Args Join(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The children of an embed editor: its client and tool bar, then buttons and graphics.
Args EmbedChildren(int count) {
  Args args{"--child", "ClaAslNonMDIClient", "", "--child", "ClaToolBar", ""};
  for (int i = 2; i < count; ++i) args.insert(args.end(), {"--child", i % 2 ? "ClaGraphic" : "ClaButton", ""});
  return args;
}

// What one scan concluded, texts as the scan holds them.
struct Seen {
  bool target = false;
  std::string extension{}, AppName{}, AppFile{}, SrceName{}, SrcePath{}, SrceFile{}, SrceExt{}, kind{};
};

// The editor rules that match the IDE's two layouts, as the scan names them.
const std::string kIdeRule = R"({"name": "Clarion IDE", "builtIn": true})";
const std::string kEmbedRule = R"({"name": "Clarion embed editor", "builtIn": true})";

// The line kwimp-cli prints for it; the texts here need no JSON escape but doubled backslashes.
std::string Line(const Seen& s, const std::string& rule = "null") {
  const auto field = [](const char* name, std::string value) {
    for (auto at = value.find('\\'); at != std::string::npos; at = value.find('\\', at + 2))
      value.insert(at, 1, '\\');
    return std::string(", \"") + name + "\": \"" + value + "\"";
  };
  return std::string("{\"target\": ") + (s.target ? "true" : "false") + field("extension", s.extension) +
         field("AppName", s.AppName) + field("AppFile", s.AppFile) + field("SrceName", s.SrceName) +
         field("SrcePath", s.SrcePath) + field("SrceFile", s.SrceFile) + field("SrceExt", s.SrceExt) +
         field("kind", s.kind) + ", \"rule\": " + rule + "}\n";
}

// A scan that found nothing and kept nothing from earlier windows.
const std::string kNothing = Line({});

struct ScanCase {
  const char* name;
  Args args;        // after "scan"
  std::string out;  // one line per --window
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanTest : public ::testing::TestWithParam<ScanCase> {
 protected:
  TempDir dir_;
};

TEST_P(ScanTest, PrintsWhatTheScanConcludes) {
  const CliRun run = RunCli(dir_, Join({"scan"}, GetParam().args));
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScanTest,
    ::testing::Values(
        ScanCase{"IdeFrameWithEditor",
                 {"--kind", "CLW", "--window", "Clarion for Windows (MYAPP.APP)", "--child", "MDIClient", "",
                  "--child", "ClaWin0400000_3", "C:\\SRC\\MAIN.CLW"},
                 Line({.target = true, .extension = "CLW", .AppName = "MYAPP", .AppFile = "MYAPP.APP",
                       .SrceName = "MAIN", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\MAIN.CLW", .SrceExt = "CLW", .kind = "CLW"}, kIdeRule)},
        ScanCase{"ExtensionWithoutKindIsNoTarget",
                 {"--window", "Clarion for Windows (MYAPP.APP)", "--child", "ClaWin0400000_3", "C:\\SRC\\MAIN.CLW"},
                 Line({.extension = "CLW", .AppName = "MYAPP", .AppFile = "MYAPP.APP",
                       .SrceName = "MAIN", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\MAIN.CLW", .SrceExt = "CLW"}, kIdeRule)},
        ScanCase{"BlanksInThePathAndKindsIgnoringCase",
                 {"--kind", "clw", "--window", "Clarion 4 (X.APP)", "--child", "clawinEdit", "C:\\My Apps\\X.CLW"},
                 Line({.target = true, .extension = "CLW", .AppName = "X", .AppFile = "X.APP",
                       .SrceName = "X", .SrcePath = "Apps\\",
                       .SrceFile = "Apps\\X.CLW", .SrceExt = "CLW", .kind = "clw"}, kIdeRule)},
        ScanCase{"ShortExtensionEndsAtABlank",
                 {"--kind", "CLW", "--kind", "H", "--window", "Clarion 4 (P.APP)", "--child", "CLAWIN", "A.H B"},
                 Line({.target = true, .extension = "H", .AppName = "P", .AppFile = "P.APP",
                       .SrceName = "A", .SrceFile = "A.H", .SrceExt = "H", .kind = "H"}, kIdeRule)},
        ScanCase{"EditorTitleWithoutExtension",
                 {"--kind", "CLW", "--window", "Clarion 4 (P.APP)", "--child", "ClaWin", "Untitled"},
                 Line({.AppName = "P", .AppFile = "P.APP"}, kIdeRule)},
        ScanCase{"EmbedEditorOfNineTakesTheApplicationName",
                 Join({"--kind", "EMB", "--window", "Clarion for Windows (MYAPP.APP)", "--window", "Embedded Source"},
                      EmbedChildren(9)),
                 Line({.AppName = "MYAPP", .AppFile = "MYAPP.APP"}) +
                 Line({.target = true, .extension = "EMB", .AppName = "MYAPP", .AppFile = "MYAPP.APP",
                       .SrceName = "MYAPP", .SrceFile = "MYAPP.EMB", .SrceExt = "EMB", .kind = "EMB"}, kEmbedRule)},
        ScanCase{"DefinitionEditorOfEighteenIsTpw",
                 Join({"--kind", "EMB", "--kind", "TPW", "--window", "Clarion 4 (B.APP)", "--window",
                       "definition of Main"},
                      EmbedChildren(18)),
                 Line({.AppName = "B", .AppFile = "B.APP"}) +
                 Line({.target = true, .extension = "TPW", .AppName = "B", .AppFile = "B.APP",
                       .SrceName = "B", .SrceFile = "B.TPW", .SrceExt = "TPW", .kind = "TPW"}, kEmbedRule)},
        ScanCase{"NotQuiteAnEmbedEditor",
                 Join(Join(Join({"--kind", "EMB", "--window", "Ten"}, EmbedChildren(10)),
                           Join({"--window", "Eight"}, EmbedChildren(8))),
                      Join(Join({"--window", "Last child is no button"}, EmbedChildren(8)),
                           {"--child", "ClaEdit", "x"})),
                 kNothing + kNothing + kNothing},
        ScanCase{"WindowsOfOtherPrograms",
                 {"--kind", "CLW", "--window", "bash - Terminal", "--child", "VteTerminal", "bash", "--window",
                  "clarion 4 (X.APP)", "--child", "ClaWin", "C:\\A.CLW", "--window", ""},
                 kNothing + kNothing + kNothing},
        ScanCase{"StateKeptBetweenWindows",
                 {"--kind", "CLW",
                  "--window", "Clarion 4 (APP.APP)", "--child", "ClaWin", "C:\\SRC\\A.CLW",
                  "--window", "Clarion 4 (APP.APP)", "--child", "ClaWin", "C:\\SRC\\B.CLW",
                  "--window", "bash - Terminal",
                  "--window", "Clarion 4 (APP.APP)", "--child", "ClaWin", "C:\\SRC\\C.INC",
                  "--window", "Clarion 4 (APP.APP)", "--child", "ClaWin", "C:\\SRC\\C.INC",
                  "--window", "Clarion 4 (APP.APP)", "--child", "ClaWin", "C:\\SRC\\A.CLW"},
                 Line({.target = true, .extension = "CLW", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "A", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\A.CLW", .SrceExt = "CLW", .kind = "CLW"}, kIdeRule) +
                 Line({.target = true, .extension = "CLW", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "B", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\B.CLW", .SrceExt = "CLW", .kind = "CLW"}, kIdeRule) +
                 Line({.extension = "CLW", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "B", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\B.CLW", .SrceExt = "CLW", .kind = "CLW"}) +
                 Line({.extension = "INC", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "C", .SrcePath = "C:\\SRC\\", .SrceFile = "C:\\SRC\\C.INC", .SrceExt = "INC"}, kIdeRule) +
                 Line({.extension = "INC", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "C", .SrcePath = "C:\\SRC\\", .SrceFile = "C:\\SRC\\C.INC", .SrceExt = "INC"}, kIdeRule) +
                 Line({.target = true, .extension = "CLW", .AppName = "APP", .AppFile = "APP.APP",
                       .SrceName = "A", .SrcePath = "C:\\SRC\\",
                       .SrceFile = "C:\\SRC\\A.CLW", .SrceExt = "CLW", .kind = "CLW"}, kIdeRule)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScanError {
  const char* name;
  Args args;  // after "scan"; "@DIR" stands for the test's directory
  int exit;
  std::string errStart;
};
void PrintTo(const ScanError& c, std::ostream* os) { *os << c.name; }

class ScanErrorTest : public ::testing::TestWithParam<ScanError> {
 protected:
  TempDir dir_;
};

TEST_P(ScanErrorTest, ExplainsAndScansNothing) {
  Args args = GetParam().args;
  for (auto& a : args)
    if (a == "@DIR") a = dir_.path().string();
  const CliRun run = RunCli(dir_, Join({"scan"}, args));
  EXPECT_EQ(run.exit, GetParam().exit);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.substr(0, GetParam().errStart.size()), GetParam().errStart) << run.err;
  EXPECT_EQ(run.err.find("usage: kwimp-cli scan") != std::string::npos, GetParam().exit == 2) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ScanErrorTest,
    ::testing::Values(
        ScanError{"WindowWithoutTitle", {"--window"}, 2, "kwimp-cli scan: --window needs a value\n"},
        ScanError{"ChildBeforeWindow", {"--child", "ClaWin", "C:\\A.CLW", "--window", "Clarion 4 (A.APP)"}, 2,
                  "kwimp-cli scan: --child comes after"},
        ScanError{"ChildWithoutTitle", {"--window", "Clarion 4 (A.APP)", "--child", "ClaWin"}, 2,
                  "kwimp-cli scan: --child needs a class and a title\n"},
        ScanError{"UnknownOption", {"--frame", "x", "--window", "W"}, 2, "kwimp-cli scan: unknown option --frame\n"},
        ScanError{"StrayWord", {"--window", "W", "MAIN.CLW"}, 2, "kwimp-cli scan: unexpected word"},
        ScanError{"KindTooLong", {"--kind", "CLWX", "--window", "W"}, 2, "kwimp-cli scan: --kind wants"},
        ScanError{"KindEmpty", {"--kind", "", "--window", "W"}, 2, "kwimp-cli scan: --kind wants"},
        ScanError{"KindTwice", {"--kind", "CLW", "--kind", "clw", "--window", "W"}, 2,
                  "kwimp-cli scan: --kind clw is given twice"},
        ScanError{"KindsAndData", {"--kind", "CLW", "--data", "@DIR", "--window", "W"}, 2,
                  "kwimp-cli scan: --kind and --data"},
        ScanError{"DataWithoutKindFile", {"--data", "@DIR", "--window", "W"}, 1,
                  "kwimp-cli scan: cannot open the Kind file in"},
        ScanError{"DataDirectoryMissing", {"--data", "/nonexistent/kwimp", "--window", "W"}, 1,
                  "kwimp-cli scan: cannot open the Kind file in \"/nonexistent/kwimp\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanData, KindsComeFromTheDataDirectoryWhichStaysAsItWas) {
  TempDir dir;
  std::string kindFile;
  {
    kwimp::store::Store records(dir.path());
    kindFile = records.PathOf(kwimp::store::File::Kind).string();
    ASSERT_EQ(records.CreateLibraryFile(kwimp::store::File::Kind), kwimp::store::kNoError);
    ASSERT_EQ(records.OpenFile(kwimp::store::File::Kind), kwimp::store::kNoError);
    records.Kind() = {2, "CLW", "Clarion Source", 300, 40, 150, 400, 0};
    ASSERT_EQ(records.AddRecord(kwimp::store::File::Kind), kwimp::store::kNoError);
    records.Kind() = {5, "inc", "Include", 0, 0, 0, 0, 0};
    ASSERT_EQ(records.AddRecord(kwimp::store::File::Kind), kwimp::store::kNoError);
  }
  const std::string before = TempDir::Read(kindFile);
  ASSERT_FALSE(before.empty());

  const CliRun run = RunCli(dir, {"scan", "--data", dir.path().string(),
                                  "--window", "Clarion 4 (A.APP)", "--child", "ClaWin", "C:\\A.CLW",
                                  "--window", "Clarion 4 (A.APP)", "--child", "ClaWin", "C:\\A.INC",
                                  "--window", "Clarion 4 (A.APP)", "--child", "ClaWin", "C:\\A.EQU"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out,
            Line({.target = true, .extension = "CLW", .AppName = "A", .AppFile = "A.APP",
                  .SrceName = "A", .SrcePath = "C:\\", .SrceFile = "C:\\A.CLW", .SrceExt = "CLW", .kind = "CLW"}, kIdeRule) +
            Line({.target = true, .extension = "INC", .AppName = "A", .AppFile = "A.APP",
                  .SrceName = "A", .SrcePath = "C:\\", .SrceFile = "C:\\A.INC", .SrceExt = "INC", .kind = "inc"}, kIdeRule) +
            Line({.extension = "EQU", .AppName = "A", .AppFile = "A.APP",
                  .SrceName = "A", .SrcePath = "C:\\", .SrceFile = "C:\\A.EQU", .SrceExt = "EQU"}, kIdeRule));
  EXPECT_EQ(TempDir::Read(kindFile), before);
}

// A user rule's match as the scan shows it: the rule, its groups and the document they give.
TEST(ScanData, EditorRulesComeFromTheDataDirectoryOrAFile) {
  TempDir dir;
  const std::string library = KWIMP_SOURCE_DIR "/resources/library";
  ASSERT_EQ(RunCli(dir, {"library", "build", library, dir.File("data")}).exit, 0);
  const Args geany{"--window", "main.clw - /home/ann/my src - Geany", "--class", "Geany", "--program", "geany"};
  const std::string seen =
      Line({}, R"({"name": "Geany", "builtIn": false, "groups": {"doc": "main.clw"}, "document": {"AppName": "", )"
               R"("AppFile": "", "SrceName": "main", "SrcePath": "", "SrceFile": "main.clw", "SrceExt": "clw"}})");
  for (const Args& source : {Args{"--data", dir.File("data")}, Args{"--kind", "CLW", "--editors", library + "/editors.kwl"}}) {
    const CliRun run = RunCli(dir, Join(Join({"scan"}, source), geany));
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, seen) << source[0];
  }
  const CliRun without = RunCli(dir, Join({"scan", "--kind", "CLW"}, geany));
  EXPECT_EQ(without.out, kNothing) << "no user rules: no editor";

  TempDir::Write(dir.File("bad.kwl"), "[editor]\nid = 1\nname = Ed\ntitle = ^(?<file>.+)$\n");
  const CliRun bad = RunCli(dir, Join({"scan", "--editors", dir.File("bad.kwl")}, geany));
  EXPECT_EQ(bad.exit, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("cannot use the editor rules: " + dir.File("bad.kwl") + ":4: editor \"Ed\": the title pattern has no group"),
            std::string::npos) << bad.err;
}

}  // namespace
