// kwimp-cli play, expand and eval, run as a program the way macro authors run it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

using kwimp::testing::CliRun;
using kwimp::testing::RunCli;

struct CliCase {
  const char* name;
  // "@KEYS" stands for a key-code file with HOMEKEY and ENTERKEY, "@EDITORS" for editor rules
  // with the rule "Plain" of an editor that starts lines at column 1 and keeps trailing blanks.
  std::vector<std::string> args;
  int exit;
  std::string out;
  std::string errStart;  // what stderr begins with
};

class DryRunTest : public ::testing::TestWithParam<CliCase> {
 protected:
  void SetUp() override {
    kwimp::testing::TempDir::Write(dir_.File("keycodes.clw"),
                                   "!Key codes\r\nHomeKey    EQUATE(0024H)\r\nEnterKey   EQUATE(000DH)\r\n");
    kwimp::testing::TempDir::Write(dir_.File("editors.kwl"), "[editor]\nid = 1\nname = Plain\ntitle = (?<doc>.+)\n"
                                                             "enter = column1\nblankbeforeenter = 0\n");
  }
  kwimp::testing::TempDir dir_;
};

TEST_P(DryRunTest, PrintsWhatTheTextWouldDo) {
  std::vector<std::string> args = GetParam().args;
  for (auto& a : args)
    if (a == "@KEYS" || a == "@EDITORS") a = dir_.File(a == "@KEYS" ? "keycodes.clw" : "editors.kwl");
  const CliRun run = RunCli(dir_, args);
  EXPECT_EQ(run.exit, GetParam().exit) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err.substr(0, GetParam().errStart.size()), GetParam().errStart) << run.err;
  if (GetParam().errStart.empty()) {
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, DryRunTest,
    ::testing::Values(
        CliCase{"PlayWithPrefixAndSuffix",
                {"play", "--keycodes", "@KEYS", "--prefix", "{HOMEKEY}", "--suffix", "{WAIT:50}", "abc  "},
                0, "{\"key\": 36}\n{\"text\": \"abc\"}\n{\"pause\": 50}\n", ""},
        CliCase{"KeyRepeat", {"play", "--keycodes", "@KEYS", "{enterkey:3}"}, 0,
                "{\"key\": 13}\n{\"key\": 13}\n{\"key\": 13}\n", ""},
        CliCase{"PausesBetweenSteps", {"play", "a{WAIT:10}b{WAIT:20}"}, 0,
                "{\"text\": \"a\"}\n{\"pause\": 10}\n{\"text\": \"b\"}\n{\"pause\": 20}\n", ""},
        CliCase{"WithoutKeyTableNamesAreText", {"play", "{ENTERKEY}"}, 0, "{\"text\": \"{ENTERKEY}\"}\n", ""},
        CliCase{"JsonEscaping", {"play", "q\"b\\s\tc\x01\xc3\xa4\r\nx"}, 0,
                "{\"text\": \"q\\\"b\\\\s\\tc\\u0001\xc3\xa4 \\r\"}\n{\"text\": \"x\"}\n", ""},
        CliCase{"ValuesTitleAndClipboard",
                {"play", "--set", "parm1=Cust", "--title", "IDE", "--clipboard", "l1\r\nl2", "{CLIP(PARM1)}{AWT()}{Clipboard()}"},
                0, "{\"text\": \"Cust\"}\n{\"text\": \"IDE\"}\n{\"text\": \"l1 \\rl2\"}\n", ""},
        CliCase{"Expand", {"expand", "--set", "ME=Bob", "Hi {ME}{ENTER}"}, 0, "Hi Bob\n", ""},
        CliCase{"EvalValue", {"eval", "--set", "PARM2=2", "'x' & (PARM2 + 1)"}, 0, "x3\n", ""},
        CliCase{"EvalMessageGoesToStderr", {"eval", "MSG('Saved')"}, 0, "1\n", "Saved\n"},
        CliCase{"EvalFailure", {"eval", "1 +"}, 1, "", "kwimp-cli: "},
        CliCase{"UnknownValueName", {"eval", "--set", "PARM5=x", "1"}, 2, "", "kwimp-cli: --set"},
        CliCase{"MissingKeyCodeFile", {"play", "--keycodes", "/nonexistent/keycodes.clw", "x"}, 2, "",
                "kwimp-cli: cannot read"},
        CliCase{"TwoTexts", {"play", "a", "b"}, 2, "", "kwimp-cli: "},
        CliCase{"PlayWithAnEditorsTraits", {"play", "--editors", "@EDITORS", "--rule", "plain", "IF x\r\n  y\r\nEND"}, 0,
                "{\"text\": \"IF x\\r\"}\n{\"text\": \"  y\\r\"}\n{\"text\": \"END\"}\n", ""},
        CliCase{"PlayWithTheIdesRule", {"play", "--editors", "@EDITORS", "--rule", "Clarion IDE", "IF x\r\n  y\r\nEND"}, 0,
                "{\"text\": \"IF x \\r\"}\n{\"text\": \"  y \\r\"}\n{\"text\": \"{BSKEY}\"}\n{\"text\": \"{BSKEY}\"}\n"
                "{\"text\": \"END\"}\n", ""},
        CliCase{"UnknownRule", {"play", "--editors", "@EDITORS", "--rule", "Geany", "x"}, 2, "",
                "kwimp-cli: --rule: no editor rule is named \"Geany\"; there are \"Clarion IDE\", \"Clarion embed editor\", \"Plain\"\n"},
        // A fixed clock, for what a dated macro types on a given day.
        CliCase{"FixedDateAndTime",
                {"expand", "--now", "2024-02-29 13:05:07", "{FORMAT(TODAY(),@D10-)}T{FORMAT(CLOCK(),@T04)}"}, 0,
                "2024-02-29T13:05:07\n", ""},
        CliCase{"FixedDateAloneIsMidnight", {"eval", "--now", "1999-12-31", "FORMAT(CLOCK(),@T01) & YEAR(TODAY())"}, 0,
                "00:001999\n", ""},
        CliCase{"NoSuchDate", {"eval", "--now", "2023-02-29", "1"}, 2, "", "kwimp-cli: --now wants"},
        CliCase{"NoSuchTime", {"eval", "--now", "2024-01-01 24:00", "1"}, 2, "", "kwimp-cli: --now wants"},
        CliCase{"TrailingWords", {"eval", "--now", "2024-01-01 10:00 pm", "1"}, 2, "", "kwimp-cli: --now wants"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DryRunFailure, ReasonIsOneLine) {
  kwimp::testing::TempDir dir;
  const CliRun run = RunCli(dir, {"eval", "NOSUCHNAME"});
  EXPECT_EQ(run.exit, 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
}

TEST(DryRunData, KeyNamesComeFromTheDataDirectory) {
  kwimp::testing::TempDir dir;
  {
    kwimp::store::Store records(dir.path());
    ASSERT_EQ(records.CreateFile(kwimp::store::File::KeyStroke), 0);
    ASSERT_EQ(records.OpenFile(kwimp::store::File::KeyStroke), 0);
    records.KeyStroke() = {"ENTERKEY", 13};
    ASSERT_EQ(records.AddRecord(kwimp::store::File::KeyStroke), 0);
  }
  const std::string data = dir.path().string();
  CliRun run = RunCli(dir, {"play", "--data", data, "{EnterKey}{TabKey}"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "{\"key\": 13}\n{\"text\": \"{TabKey}\"}\n");

  std::filesystem::create_directory(dir.path() / "empty");
  run = RunCli(dir, {"play", "--data", (dir.path() / "empty").string(), "x"});
  EXPECT_EQ(run.exit, 2);
  EXPECT_EQ(run.err.rfind("kwimp-cli: cannot open the KeyStroke file", 0), 0u) << run.err;
}

}  // namespace
