#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

namespace kwimp::profile {
namespace {

using kwimp::testing::TempDir;

struct Op {
  std::string section, key, value;
};

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  std::vector<Op> writes;
  std::string after;
};

// On Windows the files are the Win32 profile API's, which saves a file whole in its own layout:
// every line ends in CR LF and blank lines go; entries, comments and their order are as the
// portable writer leaves them, which keeps a file's own line ends and blank lines.
#ifdef _WIN32
constexpr bool kWin32ProfileApi = true;
#else
constexpr bool kWin32ProfileApi = false;
#endif

std::string InWin32Layout(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) out += line + "\r\n";
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, RewritesOnlyWhatItMust) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  const auto& c = GetParam();
  if (c.before) TempDir::Write(dir.File("kwimp.ini"), *c.before);
  for (const auto& w : c.writes) EXPECT_TRUE(Write(w.section, w.key, w.value, "kwimp.ini")) << w.key;
  EXPECT_EQ(TempDir::Read(dir.File("kwimp.ini")), kWin32ProfileApi ? InWin32Layout(c.after) : c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        // A new file has the Windows profile writer's line ends, and a new section follows the
        // last line directly, as that writer puts it.
        WriteCase{"CreatesFileAndSection", std::nullopt, {{"Sounds", "Mute", "1"}}, "[Sounds]\r\nMute=1\r\n"},
        WriteCase{"TrimsAllTexts", std::nullopt, {{"Modifiers  ", "Prefix ", "{ENTER}  "}},
                  "[Modifiers]\r\nPrefix={ENTER}\r\n"},
        WriteCase{"KeepsSpellingCommentsAndOrder", "; mine\n[sounds]\nMUTE=0\n; note\nOther=x\n",
                  {{"Sounds", "mute", "1"}}, "; mine\n[sounds]\nMUTE=1\n; note\nOther=x\n"},
        WriteCase{"EmptyValueKeepsKey", "[A]\nk=v\n", {{"A", "k", ""}}, "[A]\nk=\n"},
        WriteCase{"NewKeyGoesToItsSection", "[A]\nx=1\n\n[B]\ny=2\n", {{"a", "z", "3"}},
                  "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        WriteCase{"NewSectionAtTheEnd", "[A]\nx=1", {{"B", "y", "2"}}, "[A]\nx=1\n[B]\ny=2\n"},
        WriteCase{"KeepsLineEndings", "[A]\r\nx=1\r\n", {{"A", "y", "2"}, {"A", "x", "5"}},
                  "[A]\r\nx=5\r\ny=2\r\n"},
        WriteCase{"CarriageReturnsAloneEndLines", "[A]\rx=1\r[B]\ry=2\r", {{"A", "z", "3"}, {"B", "y", "4"}},
                  "[A]\rx=1\rz=3\r[B]\ry=4\r"},
        WriteCase{"LineBreakInValueCannotForgeEntries", std::nullopt, {{"A", "k", "x\r\n[B]\ny=1"}},
                  "[A]\r\nk=x  [B] y=1\r\n"},
        WriteCase{"FirstOfTwoEqualSectionsWins", "[A]\nk=1\n[a]\nk=2\n", {{"A", "K", "9"}},
                  "[A]\nk=9\n[a]\nk=2\n"},
        // What the Windows profile writer puts in the file for a value given to it verbatim:
        // values that the reader would change (leading blanks, or one pair of quotes around
        // the whole) go in one pair of double quotes, which the reader takes off again.
        WriteCase{"LeadingBlanksAreQuoted", std::nullopt, {{"Modifiers", "Prefix", "  {HOME}  "}},
                  "[Modifiers]\r\nPrefix=\"  {HOME}\"\r\n"},
        WriteCase{"QuotedValueIsQuotedAgain", std::nullopt, {{"A", "k", "\"x\""}, {"A", "j", "'y'"}},
                  "[A]\r\nk=\"\"x\"\"\r\nj=\"'y'\"\r\n"},
        WriteCase{"LeadingTabIsQuoted", std::nullopt, {{"A", "k", "\tx"}}, "[A]\r\nk=\"\tx\"\r\n"},
        WriteCase{"LoneOrUnpairedQuotesStayAsTheyAre", std::nullopt,
                  {{"A", "a", "\""}, {"A", "b", "\"x"}, {"A", "c", "x'"}, {"A", "d", "\"x'"}, {"A", "e", "a \"b\""}},
                  "[A]\r\na=\"\r\nb=\"x\r\nc=x'\r\nd=\"x'\r\ne=a \"b\"\r\n"},
        WriteCase{"RewriteQuotesToo", "[A]\nk=old\n", {{"A", "k", " new"}}, "[A]\nk=\" new\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  std::optional<std::string> content;
  std::string section, key, fallback, expected;
  // The file as Windows programs write it, where that differs: in the ANSI code page, which is
  // what the Win32 profile API reads a file without a byte order mark in.
  std::optional<std::string> ansiContent = std::nullopt;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsOrFallsBack) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  const auto& c = GetParam();
  const auto& content = kWin32ProfileApi && c.ansiContent ? c.ansiContent : c.content;
  if (content) TempDir::Write(dir.File("kwimp.ini"), *content);
  EXPECT_EQ(Read(c.section, c.key, c.fallback, "kwimp.ini"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"MissingFileGivesTrimmedDefault", std::nullopt, "A", "k", "dflt  ", "dflt"},
        ReadCase{"MissingSection", "[B]\nk=1\n", "A", "k", "d", "d"},
        ReadCase{"MissingKey", "[A]\nj=1\n", "A", "k", "d", "d"},
        ReadCase{"EmptyValueIsNoDefault", "[A]\nk=\n", "A", "k", "d", ""},
        ReadCase{"CaseAndBlanksIgnored", "[ Sounds ]\n  MUTE = 1  \n", "sounds ", "Mute ", "", "1"},
        ReadCase{"Latin1Case", "[Ärger]\nÖl=ja\n", "ärger", "öl", "", "ja", "[\xC4rger]\n\xD6l=ja\n"},
        ReadCase{"QuotedValue", "[A]\nk=\"  x  \"\n", "A", "k", "", "  x"},
        ReadCase{"KeyOnlyInLaterSection", "[A]\n[B]\nk=1\n", "A", "k", "d", "d"},
        ReadCase{"MalformedLines", "[A\nk\n=v\n]\n[A]\n=\nk=ok\n", "A", "k", "d", "ok"},
        ReadCase{"BinaryFile", std::string("\0\xff\xfe[\x01\n\x80=\x00\nk=1", 13), "A", "k", "d", "d"},
        ReadCase{"CarriageReturnsAloneEndLines", "[A]\rj=1\rk=2\r[B]\rk=3\r", "A", "k", "d", "2"},
        ReadCase{"Utf8BomBeforeSection", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "d", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every value of printable characters reads back as written, less its trailing blanks.
TEST(Profile, EveryPrintableValueSurvivesAWriteAndARead) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  std::vector<std::string> values = {"", " ", "  x", " x ", "\"\"", "''", "\" \"", "\"'", "'\"",
                                     "\"\"\"", "\"a\"b\"", "  \"a\"  ", "= x", "[A]", "; x", "\"\" x"};
  for (char c = ' '; c <= '~'; ++c) {
    const std::string one(1, c);
    for (const std::string& v : {one, one + one, one + "x", "x" + one, one + "x" + one, "  " + one + "x",
                                 one + "  " + one, one + " x " + one + " "})
      values.push_back(v);
  }
  int n = 0;
  for (const auto& v : values) {
    const std::string key = "k" + std::to_string(n++);
    Write("Round Trip", key, v, "kwimp.ini");
    EXPECT_EQ(Read("Round Trip", key, "default", "kwimp.ini"), text::TrimRight(v)) << "value [" << v << "]";
  }
}

TEST(Profile, NamesAndValuesAreCutToTheirWidths) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  const std::string longKey(70, 'k');
  const std::string longValue(1100, 'v');
  Write("A", longKey, longValue, "kwimp.ini");
  EXPECT_EQ(Read("A", longKey.substr(0, 63), "", "kwimp.ini"), std::string(1023, 'v'));
  EXPECT_EQ(Read("A", "k", std::string(1100, 'd'), "nothing.ini"), std::string(1023, 'd'));
}

TEST(Profile, EmptyNameIsTheSystemProfileAndUpperCaseNameIsTheSameFile) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  Write("Clarion 4", "workdir", "C:\\C4\\BIN\\", "");
  EXPECT_TRUE(std::filesystem::exists(dir.File("win.ini")));
  EXPECT_EQ(Read("clarion 4", "WORKDIR", "", ""), "C:\\C4\\BIN\\");
  Write("Sounds", "Mute", "1", "KWIMP.INI");
  EXPECT_EQ(Read("Sounds", "Mute", "", "kwimp.ini"), "1");
}

TEST(Profile, MissingDirectoriesAreHandledQuietly) {
  TempDir dir;
  environment::Set("KWIMP_PROFILE_DIR", dir.File("not/yet"));
  EXPECT_EQ(Read("A", "k", "d", "kwimp.ini"), "d");
  Write("A", "k", "v", "kwimp.ini");  // the profile directory is made on first write
  EXPECT_EQ(Read("A", "k", "d", "kwimp.ini"), "v");
  Write("A", "k", "v", dir.File("missing/x.ini"));  // a file elsewhere is not: silently no write
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
  EXPECT_EQ(Read("A", "k", "d", "\\CW20\\BINCW20.INI"), "d");
  environment::Unset("KWIMP_PROFILE_DIR");
}

// Only regular files of at most 16 MB are profile files: a directory under a profile name
// neither gives a read nor takes a write, and a file past 16 MB is left alone too.
TEST(Profile, OnlyRegularFilesOfAtMost16MegabytesAreRead) {
  TempDir dir;
  dir.UseAsProfileDirectory();
  std::filesystem::create_directory(dir.path() / "dir.ini");
  TempDir::Write(dir.File("big.ini"), "[A]\nk=v\n");
  std::filesystem::resize_file(dir.File("big.ini"), 16 * 1024 * 1024 + 1);
  TempDir::Write(dir.File("edge.ini"), "[A]\nk=v\n");
  std::filesystem::resize_file(dir.File("edge.ini"), 16 * 1024 * 1024);
  for (const char* name : {"dir.ini", "big.ini"}) {
    EXPECT_EQ(Read("A", "k", "d", dir.File(name)), "d") << name;
    Write("A", "k", "w", dir.File(name));
    EXPECT_EQ(Read("A", "k", "d", dir.File(name)), "d") << name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "dir.ini"));
  EXPECT_EQ(std::filesystem::file_size(dir.File("big.ini")), 16u * 1024 * 1024 + 1);
  EXPECT_EQ(Read("A", "k", "d", dir.File("edge.ini")), "v");
}

}  // namespace
}  // namespace kwimp::profile
