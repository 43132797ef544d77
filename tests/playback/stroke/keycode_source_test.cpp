#include "playback/stroke/keycode_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "playback/stroke/key_table.h"
#include "tests/support/temp_dir.h"

namespace kwimp::stroke {
namespace {

struct LineCase {
  std::string line;
  std::string name;
  int code;
};

class KeyCodeLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(KeyCodeLineTest, ReadsNameAndHexadecimalCode) {
  const KeyCodeLine parsed = ParseKeyCodeLine(GetParam().line);
  ASSERT_TRUE(parsed.key) << parsed.error;
  EXPECT_EQ(*parsed.key, (KeyCode{GetParam().name, GetParam().code}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeyCodeLineTest,
    ::testing::Values(
        LineCase{"F1Key EQUATE(070H) !F1 Key", "F1KEY", 0x70},
        LineCase{"BSKey        EQUATE(0008H)", "BSKEY", 8},
        LineCase{"  Indented EQUATE(10H)", "", 16},
        LineCase{"EnterKey EQUATE(100)", "ENTERKEY", 0x100},   // decimal digits read as hexadecimal
        LineCase{"AB", "AB", 0xAB},                            // no "(": the whole line's digits
        LineCase{"Tab\tEQUATE(9)", "TAB\tEQUATE(9)", 9},       // a tab does not end the name
        LineCase{"Über EQUATE(1)", "ÜBER", 1},
        LineCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ EQUATE(1)", "ABCDEFGHIJKLMNOPQRST", 1},
        LineCase{"NoClose EQUATE(1F", "NOCLOSE", 0x1F},
        LineCase{"K" + std::string(79, ' ') + "(1)", "K", 0}));  // the parsing sees 80 characters

TEST(KeyCodeLine, BlankLinesAreNoKeysAndHugeCodesAreErrors) {
  EXPECT_FALSE(ParseKeyCodeLine("").key);
  EXPECT_TRUE(ParseKeyCodeLine("    ").error.empty());
  const KeyCodeLine huge = ParseKeyCodeLine("X EQUATE(0FFFFFFFFFH)");
  EXPECT_FALSE(huge.key);
  EXPECT_FALSE(huge.error.empty());
}

TEST(KeyCodeSource, ParsesLinesAndNumbersTheBadOnes) {
  const KeyCodeSource source =
      ParseKeyCodeSource("EnterKey EQUATE(0DH)\r\n\r\nBad EQUATE(123456789ABH)\nEscKey EQUATE(1BH)");
  EXPECT_EQ(source.keys, (std::vector<KeyCode>{{"ENTERKEY", 13}, {"ESCKEY", 27}}));
  ASSERT_EQ(source.errors.size(), 1u);
  EXPECT_EQ(source.errors[0].line, 3);
}

TEST(KeyCodeSource, ReadsAFileAndReportsOneThatCannotBeRead) {
  kwimp::testing::TempDir dir;
  kwimp::testing::TempDir::Write(dir.File("keycodes.clw"), "F1Key EQUATE(0070H)\r\n");
  std::string error;
  const auto source = ReadKeyCodeFile(dir.File("keycodes.clw"), error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->keys, (std::vector<KeyCode>{{"F1KEY", 0x70}}));

  EXPECT_FALSE(ReadKeyCodeFile(dir.File("missing.clw"), error));
  EXPECT_NE(error.find("missing.clw"), std::string::npos);
  EXPECT_FALSE(ReadKeyCodeFile(dir.path().string(), error));
}

TEST(KeyCodeTable, LooksUpWithoutCaseAndKeepsTheFirstCode) {
  const KeyCodeTable table({{"ENTERKEY", 13}, {"", 16}, {"ENTERKEY", 99}});
  EXPECT_EQ(table.CodeOf("enterkey  "), 13);
  EXPECT_EQ(table.CodeOf(" ENTERKEY"), std::nullopt);
  EXPECT_EQ(table.CodeOf(""), std::nullopt);
  EXPECT_EQ(table.CodeOf("ESCKEY"), std::nullopt);
}

}  // namespace
}  // namespace kwimp::stroke
