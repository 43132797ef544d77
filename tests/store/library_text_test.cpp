#include <gtest/gtest.h>

#include <functional>

#include "store/library_files.h"
#include "store/library_text.h"
#include "tests/support/temp_dir.h"

namespace kwimp::store {
namespace {

namespace fs = std::filesystem;
using kwimp::testing::TempDir;

const fs::path kFixture = fs::path(KWIMP_STORE_FIXTURES) / "library";

TEST(LibraryTextTest, BuildThenExportGivesTheSameText) {
  TempDir dir;
  Library library;
  const auto errors = ReadLibrarySource(kFixture, library);
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  ASSERT_EQ(BuildDataFiles(library, dir.path() / "data", false), "");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "data" / "KEYSTROKE.TPS"));
  EXPECT_NE(BuildDataFiles(library, dir.path() / "data", false), "") << "refuses to overwrite";
  ASSERT_EQ(BuildDataFiles(library, dir.path() / "data", true), "");

  Library back;
  std::vector<std::string> problems;
  ASSERT_EQ(ReadDataFiles(dir.path() / "data", back, problems), "");
  ASSERT_EQ(WriteLibrarySource(back, dir.path() / "out", false, problems), "");
  EXPECT_TRUE(problems.empty());
  for (const char* file : {"kinds.kwl", "editors.kwl", "macros/loops.kwl", "macros/text.kwl"})
    EXPECT_EQ(TempDir::Read((dir.path() / "out" / file).string()), TempDir::Read((kFixture / file).string())) << file;

  const auto& loop = back.macros[0].record;
  EXPECT_EQ(loop.desc, "A counted loop.\r\n  Indented line, then an empty one:\r\n");
  EXPECT_EQ(loop.strokes, "LOOP {PARM1} = 1 TO {PARM2}\r\n>>>\r\n\\>>>\r\nEND");
  EXPECT_EQ(loop.default1, "I#");
  EXPECT_EQ(back.macros[2].record.strokes, "LOOP UNTIL {{done}\r\nEND\r\n");
  ASSERT_EQ(back.editors.size(), 2u);
  EXPECT_EQ(back.editors[0].record, (EditorRecord{3, "Plain", "^(?<doc>.+) - Plain$", "", "", 1, 0, 2}));
  EXPECT_EQ(back.editors[1].record.name, " Lead");
  EXPECT_EQ(back.editors[1].record.title, " (?<doc>[^\"]+)\" - (?<app>.*)");
}

// A library built before editor rules existed has no Editor file: no rules, and no editors.kwl
// in its export, also where an earlier export left one.
TEST(LibraryTextTest, ADataDirectoryWithoutEditorRulesExportsNone) {
  TempDir dir;
  Library library;
  ASSERT_TRUE(ReadLibrarySource(kFixture, library).empty());
  ASSERT_EQ(BuildDataFiles(library, dir.path() / "data", false), "");
  std::vector<std::string> problems;
  Library withRules;
  ASSERT_EQ(ReadDataFiles(dir.path() / "data", withRules, problems), "");
  ASSERT_EQ(WriteLibrarySource(withRules, dir.path() / "out", false, problems), "");
  ASSERT_TRUE(fs::exists(dir.path() / "out" / "editors.kwl"));

  fs::remove(dir.path() / "data" / "EDITOR.TPS");
  Library old;
  ASSERT_EQ(ReadDataFiles(dir.path() / "data", old, problems), "");
  EXPECT_TRUE(old.editors.empty());
  EXPECT_EQ(old.macros.size(), withRules.macros.size());
  ASSERT_EQ(WriteLibrarySource(old, dir.path() / "out", true, problems), "");
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "editors.kwl"));
  EXPECT_TRUE(problems.empty());
}

TEST(LibraryTextTest, ABuildThatFailsLeavesNoFilesBehind) {
  TempDir dir;
  Library library;
  ParseLibraryText("[kind]\nid = 1\nextension = A\ndescription = One\n\n[kind]\nid = 2\nextension = a\ndescription = Two\n",
                   "kinds.kwl", library);
  const std::string error = BuildDataFiles(library, dir.path(), false);
  EXPECT_NE(error.find("Creates Duplicate Key (40)"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir.path() / "kind.tps"));
}

struct BadText {
  const char* text;
  const char* error;
};

class LibraryTextErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(LibraryTextErrors, NameTheLineAndTheFault) {
  Library library;
  ParseLibraryText("[kind]\nid = 2\nextension = CLW\ndescription = Source\n", "kinds.kwl", library);
  auto errors = ParseLibraryText(GetParam().text, "m.kwl", library);
  if (errors.empty()) errors = CheckLibrary(library);
  ASSERT_FALSE(errors.empty()) << GetParam().text;
  EXPECT_EQ(errors.front().ToString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryTextErrors,
    ::testing::Values(
        BadText{"name = x\n", "m.kwl:1: field \"name\" outside a record"},
        BadText{"[macro]\nid = 1\nname = a\ncolour = red\n", "m.kwl:4: unknown field \"colour\" in a [macro]"},
        BadText{"[macro]\nid = 1\nname = a\nid = 2\n", "m.kwl:4: field \"id\" given twice"},
        BadText{"[macro]\nid = one\nname = a\n", "m.kwl:2: \"id\" must be a whole number from 1 to 2147483647, found \"one\""},
        BadText{"[macro]\nid = 0\nname = a\n", "m.kwl:2: \"id\" must be a whole number from 1 to 2147483647, found \"0\""},
        BadText{"[macro]\nid = 1\n\nname a\n", "m.kwl:4: expected \"field = value\", found \"name a\""},
        BadText{"[macro]\nid = 1\nname = a\nstrokes <<<\nLOOP\n", "m.kwl:4: block \"strokes\" is not closed by a line \">>>\""},
        BadText{"[macro]\nid = 1\nname = a\nstrokes = LOOP\n", "m.kwl:4: field \"strokes\" is a block: write \"strokes <<<\""},
        BadText{"[macro]\nid = 1\nname <<<\na\n>>>\n", "m.kwl:3: field \"name\" takes a one-line value"},
        BadText{"[macro]\nid = 1\n", "m.kwl:1: [macro] without \"name\""},
        BadText{"[macros]\n", "m.kwl:1: unknown record type [macros]"},
        BadText{"[macro]\nid = 1\nname = a\nparm1 = 123456789012345678901234567890123456789012345678901234567890123456789012345678901\n",
                "m.kwl:4: \"parm1\" is longer than 80 characters"},
        BadText{"[kind]\nid = 3\nextension = TOOLONG\ndescription = x\n", "m.kwl:3: \"extension\" is longer than 3 characters"},
        BadText{"[kind]\nid = 3\nextension = clw \ndescription = y\n", "m.kwl:1: extension \"CLW\" is also used at kinds.kwl:1"},
        BadText{"[macro]\nid = 1\nname = Loop\n\n[macro]\nid = 2\nname = LOOP  \n",
                "m.kwl:5: macro name \"LOOP\" is also used at m.kwl:1"},
        BadText{"[macro]\nid = 1\nname = a\nkinds = 2, 5\n", "m.kwl:1: macro links to kind 5, which does not exist"},
        BadText{"[macro]\nid = 1\nname = a\nkinds = 2 x\n",
                "m.kwl:4: \"kinds\" must be a whole number from 1 to 2147483647, found \"x\""}));

TEST(LibraryTextTest, BracesAndCommentMarksInsideBlocksAreText) {
  Library library;
  const auto errors =
      ParseLibraryText("# comment\n[macro]\nid = 1\nname = a # b\nstrokes <<<\n# not a comment\n{{{}\n[kind]\n>>>\n",
                       "m.kwl", library);
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  ASSERT_EQ(library.macros.size(), 1u);
  EXPECT_EQ(library.macros[0].record.name, "a # b");
  EXPECT_EQ(library.macros[0].record.strokes, "# not a comment\r\n{{{}\r\n[kind]");
}

TEST(LibraryTextTest, AMissingSourceDirectoryIsReported) {
  Library library;
  const auto errors = ReadLibrarySource("/nonexistent/kwimp-library", library);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "/nonexistent/kwimp-library: no such directory");
}

// Whatever the store holds comes back from an export and a build of it, byte for byte.
struct RoundTrip {
  const char* name;
  std::function<void(Library&)> change;  // of a library of two kinds and one macro
};

Library Base() {
  Library library;
  library.kinds.push_back({{1, "CLW", "Source", 0, 0, 0, 0, 0}, "", 0});
  library.kinds.push_back({{2, "INC", "Include", 0, 0, 0, 0, 1}, "", 0});
  LibraryMacro macro;
  macro.record.id = 1;
  macro.record.name = "Loops/Counted";
  macro.record.strokes = "LOOP\r\nEND";
  macro.kinds = {1, 2};
  library.macros.push_back(macro);
  return library;
}

LibraryMacro& AddMacro(Library& library, std::int32_t id, const std::string& name) {
  LibraryMacro macro;
  macro.record.id = id;
  macro.record.name = name;
  library.macros.push_back(macro);
  return library.macros.back();
}

// The kinds' fields that the text form carries.
std::string Kinds(const Library& library) {
  std::string out;
  for (const auto& k : library.kinds)
    out += std::to_string(k.record.id) + "[" + k.record.extension + "][" + k.record.desc + "]" +
           std::to_string(k.record.disabled) + " ";
  return out;
}

class ExportThenBuild : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ExportThenBuild, GivesBackWhatTheStoreHeld) {
  TempDir dir;
  Library library = Base();
  GetParam().change(library);
  ASSERT_EQ(BuildDataFiles(library, dir.path() / "held", false), "");
  Library held;
  std::vector<std::string> problems;
  ASSERT_EQ(ReadDataFiles(dir.path() / "held", held, problems), "");
  ASSERT_EQ(WriteLibrarySource(held, dir.path() / "text", false, problems), "");
  EXPECT_TRUE(problems.empty()) << problems.front();

  Library parsed;
  const auto errors = ReadLibrarySource(dir.path() / "text", parsed);
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  ASSERT_EQ(BuildDataFiles(parsed, dir.path() / "built", false), "");
  Library back;
  ASSERT_EQ(ReadDataFiles(dir.path() / "built", back, problems), "");
  EXPECT_EQ(Kinds(back), Kinds(held));
  ASSERT_EQ(back.macros.size(), held.macros.size());
  for (std::size_t i = 0; i < held.macros.size(); ++i) {
    EXPECT_EQ(back.macros[i].record, held.macros[i].record) << "[" << back.macros[i].record.name << "] was ["
                                                             << held.macros[i].record.name << "]";
    EXPECT_EQ(back.macros[i].kinds, held.macros[i].kinds);
  }
  ASSERT_EQ(back.editors.size(), held.editors.size());
  for (std::size_t i = 0; i < held.editors.size(); ++i)
    EXPECT_EQ(back.editors[i].record, held.editors[i].record) << "[" << back.editors[i].record.title << "] was ["
                                                               << held.editors[i].record.title << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExportThenBuild,
    ::testing::Values(
        RoundTrip{"BlankMacroNames",
                  [](Library& l) {
                    AddMacro(l, 2, "").record.strokes = "cleared name";
                    AddMacro(l, 3, "").kinds = {1};
                  }},
        RoundTrip{"BlankKindDescription", [](Library& l) { l.kinds[1].record.desc = ""; }},
        RoundTrip{"BlankKindExtension", [](Library& l) { l.kinds[0].record.extension = ""; }},
        RoundTrip{"LeadingBlanks",
                  [](Library& l) {
                    AddMacro(l, 2, " Kwimp 1.0 Macros/Old loop").kinds = {1, 2};
                    AddMacro(l, 3, "  Two  blanks").record.default1 = "  x";
                    l.kinds[0].record.desc = " Source";
                    l.kinds[1].record.extension = " I";
                  }},
        RoundTrip{"EditorRules",
                  [](Library& l) {
                    l.editors.push_back({{5, "Quoted", "\"(?<doc>.+)\"", " x", "y ", 1, 0, 1}, "", 0, {}});
                    l.editors.push_back({{2, "  ", "(?<doc>.+)", "", "", 0, 1, 0}, "", 0, {}});
                  }},
        RoundTrip{"Quotes",
                  [](Library& l) {
                    AddMacro(l, 2, "\"Quoted\"").record.parm1 = "\"";
                    AddMacro(l, 3, "\"Half").record.default2 = "\" \"";
                    AddMacro(l, 4, "End\"").record.parm3 = "\"\"";
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryTextTest, ExportFilesAreNamedAfterTheFirstBranch) {
  EXPECT_EQ(TopicFileName("Loops/For"), "loops.kwl");
  EXPECT_EQ(TopicFileName("Code Blocks/x/y"), "code-blocks.kwl");
  EXPECT_EQ(TopicFileName("/x"), "other.kwl");
}

}  // namespace
}  // namespace kwimp::store
