// kwimp-cli library check and build against damaged and unusual source directories: every one
// is either read correctly or refused with the file, the line and a short, harmless excerpt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/cli/library_input_case.h"
#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;
using namespace kwimp::testing::library_input;

constexpr char kKinds[] = "[kind]\nid = 2\nextension = CLW\ndescription = Source\n";

// One macro, and editors.kwl with an editor "Ed" whose fields from line 4 on are `fields`.
void WithEditor(const fs::path& src, const std::string& fields) {
  Write(src / "macros/a.kwl", Macro("\n"));
  Write(src / "editors.kwl", "[editor]\nid = 1\nname = Ed\n" + fields);
}

TEST_P(LibraryInputTest, ReadsOrRefusesClearly) {
  TempDir dir;
  const fs::path src = dir.path() / "src";
  fs::create_directories(src / "macros");
  Write(src / "kinds.kwl", kKinds);
  GetParam().make(src);
  for (const char* verb : {"check", "build"}) {
    std::vector<std::string> args{"library", verb, src.string()};
    if (std::string(verb) == "build") args.push_back((dir.path() / "data").string());
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.exit, GetParam().exit) << verb << ": " << run.err;
    if (GetParam().exit == 0) {
      EXPECT_EQ(run.out, GetParam().errHas) << verb;
      EXPECT_EQ(run.err, "") << verb;
    } else {
      EXPECT_NE(run.err.find(GetParam().errHas), std::string::npos) << verb << ": " << run.err;
      EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "no control characters reach the terminal";
      EXPECT_LT(run.err.size(), 2000u) << "a bad line is shown cut";
      EXPECT_FALSE(fs::exists(dir.path() / "data" / "macro2.TPS")) << "nothing built";
    }
  }
}

const std::string kOne = "1 kinds, 1 macros, 1 links\n";

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryInputTest,
    ::testing::Values(
        InputCase{"Lf", [](const fs::path& s) { Write(s / "macros/a.kwl", Macro("\n")); }, 0, kOne},
        InputCase{"CrLf", [](const fs::path& s) { Write(s / "macros/a.kwl", Macro("\r\n")); }, 0, kOne},
        InputCase{"CrOnly", [](const fs::path& s) { Write(s / "macros/a.kwl", Macro("\r")); }, 0, kOne},
        InputCase{"ByteOrderMark",
                  [](const fs::path& s) {
                    Write(s / "kinds.kwl", std::string("\xEF\xBB\xBF") + kKinds);
                    Write(s / "macros/a.kwl", "\xEF\xBB\xBF" + Macro("\r\n"));
                  },
                  0, kOne},
        InputCase{"NulByte",
                  [](const fs::path& s) { Write(s / "macros/a.kwl", "[macro]\nid = 1\nname = a" + std::string(1, '\0') + "b\n"); },
                  1, "a.kwl:3: NUL byte at column 9: \"name = a\\x00b\""},
        InputCase{"InvalidUtf8",
                  [](const fs::path& s) { Write(s / "macros/a.kwl", "[macro]\nid = 1\nname = caf\xE9\n"); }, 1,
                  "a.kwl:3: invalid UTF-8 at column 11: \"name = caf\\xE9\""},
        InputCase{"EscapeBytesAreShownEscaped",
                  [](const fs::path& s) { Write(s / "macros/a.kwl", "[macro]\nid = 1\n\x1b[2J\x1b[31mred\n"); }, 1,
                  "a.kwl:3: expected \"field = value\", found \"\\x1B[2J\\x1B[31mred\""},
        InputCase{"MegabyteLineIsCut",
                  [](const fs::path& s) { Write(s / "macros/a.kwl", "[macro]\n" + std::string(1 << 20, 'x') + "\n"); }, 1,
                  "a.kwl:2: expected \"field = value\", found \"" + std::string(80, 'x') + "...\""},
        InputCase{"DirectoryNamedKwl", [](const fs::path& s) { fs::create_directory(s / "macros/x.kwl"); }, 1,
                  "macros" + kSeparator + "x.kwl: is a directory"},
        InputCase{"KindsMissing", [](const fs::path& s) { fs::remove(s / "kinds.kwl"); }, 1,
                  "kinds.kwl: No such file or directory"},
        InputCase{"NoMacrosFolder", [](const fs::path& s) { fs::remove(s / "macros"); }, 1,
                  "macros: no such directory"},
        InputCase{"LargerThanTheCap",
                  [](const fs::path& s) {
                    Write(s / "macros/big.kwl", "# big\n");
                    fs::resize_file(s / "macros/big.kwl", 16 * 1024 * 1024 + 1);
                  },
                  1, "big.kwl: is larger than 16 MB"},
        InputCase{"EditorRules",
                  [](const fs::path& s) { WithEditor(s, "title = ^(?<doc>.+) - Ed$\nclass = ^Ed$\n"); }, 0,
                  "1 kinds, 1 macros, 1 links, 1 editor rules\n"},
        InputCase{"EditorPatternDoesNotCompile", [](const fs::path& s) { WithEditor(s, "title = ^(?<doc>.+\n"); }, 1,
                  "editors.kwl:4: editor \"Ed\": the title pattern does not compile"},
        InputCase{"EditorTitleWithoutDoc", [](const fs::path& s) { WithEditor(s, "title = ^(?<file>.+) - Ed$\n"); },
                  1, "editors.kwl:4: editor \"Ed\": the title pattern has no group \"doc\""},
        InputCase{"EditorClassDoesNotCompile",
                  [](const fs::path& s) { WithEditor(s, "title = (?<doc>.+)\nclass = [Ed\n"); }, 1,
                  "editors.kwl:5: editor \"Ed\": the class pattern does not compile"},
        InputCase{"EditorTraitUnknown",
                  [](const fs::path& s) { WithEditor(s, "title = (?<doc>.+)\nenter = sometimes\n"); }, 1,
                  "editors.kwl:5: \"enter\" must be indent or column1, found \"sometimes\""},
        InputCase{"EditorNameTwice",
                  [](const fs::path& s) {
                    WithEditor(s, "title = (?<doc>.+)\n\n[editor]\nid = 2\nname = ed\ntitle = (?<doc>.+)\n");
                  },
                  1, "editors.kwl:6: editor name \"ED\" is also used at "},
        InputCase{"EditorsKwlIsADirectory", [](const fs::path& s) { fs::create_directory(s / "editors.kwl"); }, 1,
                  "editors.kwl: is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
