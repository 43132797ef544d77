#include "app/command_line.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kwimp::app {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
  std::optional<std::string> directory;
  bool o, x;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, WordsDirectoryAndSwitches) {
  const auto& c = GetParam();
  const CommandLine cmd = ParseCommandLine(c.line);
  EXPECT_EQ(cmd.words, c.words);
  EXPECT_EQ(cmd.dataDirectory, c.directory);
  EXPECT_EQ(cmd.HasSwitch("O"), c.o);
  EXPECT_EQ(cmd.HasSwitch("X"), c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(
        SplitCase{"", {}, std::nullopt, false, false},
        SplitCase{"/O/X", {"/O", "/X"}, std::nullopt, true, true},
        SplitCase{"/o", {"/o"}, std::nullopt, true, false},
        SplitCase{"dir,/x", {"dir", "/x"}, "dir", false, true},
        SplitCase{"a/b", {"a", "/b"}, "a", false, false},
        SplitCase{"  c:\\kw ,, /O  ", {"c:\\kw", "/O"}, "c:\\kw", true, false},
        SplitCase{"/OX /XO", {"/OX", "/XO"}, std::nullopt, false, false},
        SplitCase{"//", {"/", "/"}, std::nullopt, false, false}));

TEST(CommandLine, ArgumentNamingADirectoryIsTakenWhole) {
  kwimp::testing::TempDir dir;
  const std::string withBlank = dir.File("my macros");
  std::filesystem::create_directory(withBlank);
  const CommandLine cmd = CommandLineFromArguments({withBlank, "/o/X"});
  EXPECT_EQ(cmd.dataDirectory, withBlank);
  EXPECT_TRUE(cmd.HasSwitch("O"));
  EXPECT_TRUE(cmd.HasSwitch("x"));

  EXPECT_EQ(CommandLineFromArguments({"/O"}).dataDirectory, std::nullopt);
}

}  // namespace
}  // namespace kwimp::app
