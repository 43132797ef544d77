#include "mainwin/macro_search.h"

#include <gtest/gtest.h>

#include "mainwin/search_text.h"

namespace kwimp::mainwin {
namespace {

struct Macro {
  std::string name;
  std::string description;
  bool qualifies = true;
};

struct SearchCase {
  const char* what;
  std::string typed;
  std::vector<Macro> macros;
  std::vector<std::string> expected;  // names, best first
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << '"' << c.typed << "\": " << c.what; }

std::vector<std::string> Found(const SearchCase& c) {
  std::vector<SearchableMacro> listed;
  for (const Macro& m : c.macros) listed.push_back({m.name, m.description, m.qualifies});
  const MacroSearch search(listed);
  std::vector<std::string> names;
  for (const std::size_t i : search.Find(c.typed)) names.push_back(c.macros.at(i).name);
  return names;
}

// The library a user of the supplied macros might have, out of name order on purpose.
const std::vector<Macro> kLibrary = {
    {"Structures/LOOP/Counted", "A LOOP with a counter"},
    {"Loop tools/Recount", ""},
    {"Loop tools/Bounce count", ""},
    {"Code/Lookup", ""},
    {"Blocks/Do loop", ""},
    {"Code/IF", "An IF inside a loop"},
    {"Code/CASE", "Branches by value"},
    {"Files/Open", "Opens a file with error check"},
};

const SearchCase kCases[] = {
    {"the tiers: segment, word, description, subsequence; ties in name order", "loop", kLibrary,
     {"Loop tools/Bounce count", "Loop tools/Recount", "Structures/LOOP/Counted", "Blocks/Do loop", "Code/IF",
      "Code/Lookup"}},
    {"case does not count", "LoOP", kLibrary,
     {"Loop tools/Bounce count", "Loop tools/Recount", "Structures/LOOP/Counted", "Blocks/Do loop", "Code/IF",
      "Code/Lookup"}},
    {"subsequence across segments", "lpcnt", kLibrary,
     {"Loop tools/Bounce count", "Loop tools/Recount", "Structures/LOOP/Counted"}},
    {"two words: the weakest word's tier decides", "loop cou", kLibrary,
     {"Structures/LOOP/Counted", "Loop tools/Bounce count", "Loop tools/Recount"}},
    {"words match in the order typed", "count loop", {{"Loop/Counted", ""}, {"Counted/Loop", ""}}, {"Counted/Loop"}},
    {"blanks around and between words do not count", "  loop   cou ", kLibrary,
     {"Structures/LOOP/Counted", "Loop tools/Bounce count", "Loop tools/Recount"}},
    {"a slash matches the path separator", "loop/cou", kLibrary,
     {"Structures/LOOP/Counted", "Loop tools/Bounce count", "Loop tools/Recount"}},
    {"a leading slash finds a segment's start", "/cou", kLibrary,
     {"Structures/LOOP/Counted", "Loop tools/Bounce count", "Loop tools/Recount"}},
    {"words go on from the name into the description", "file error", kLibrary, {"Files/Open"}},
    {"a description matches only at word starts", "rror", kLibrary, {}},
    {"nothing matches", "zzz", kLibrary, {}},
    {"braces and punctuation are plain characters", "{{}}", kLibrary, {}},
    {"an empty search filters nothing, in name order", "", kLibrary,
     {"Blocks/Do loop", "Code/CASE", "Code/IF", "Code/Lookup", "Files/Open", "Loop tools/Bounce count",
      "Loop tools/Recount", "Structures/LOOP/Counted"}},
    {"blanks alone filter nothing", "   ", {{"B", ""}, {"A", ""}}, {"A", "B"}},
    {"macros of the current kind before the silver ones", "loop",
     {{"Structures/LOOP/Counted", "", false}, {"Code/Lookup", "", true}, {"Blocks/Do loop", "", false}},
     {"Code/Lookup", "Structures/LOOP/Counted", "Blocks/Do loop"}},
    {"name order is the tree's byte order: capitals first", "loop", {{"alpha/loop", ""}, {"Zeta/Loop", ""}},
     {"Zeta/Loop", "alpha/loop"}},
    {"words inside names: camel case, digits, punctuation", "count",
     {{"Code/LoopCounted", ""}, {"Code/Loop2Count", ""}, {"Code/loop(count)", ""}, {"Code/Recount", ""}},
     {"Code/Loop2Count", "Code/LoopCounted", "Code/loop(count)", "Code/Recount"}},
    {"a segment begins after its leading blanks", "kwimp",
     {{"Code/Old kwimp", ""}, {" Kwimp 1.0 Macros/Loop", ""}, {"A/  Kwimp", ""}},
     {" Kwimp 1.0 Macros/Loop", "A/  Kwimp", "Code/Old kwimp"}},
    {"Latin-1 folds", "ÜBER", {{"Grüße/Über", ""}, {"Grüße/Unter", ""}}, {"Grüße/Über"}},
    {"Greek folds, accents and final sigma included", "σίγμας", {{"Ελληνικά/ΣΊΓΜΑΣ", ""}}, {"Ελληνικά/ΣΊΓΜΑΣ"}},
    {"Cyrillic folds, yo included", "счёт", {{"Циклы/СЧЁТЧИК", ""}, {"Циклы/Счет", ""}}, {"Циклы/СЧЁТЧИК"}},
    {"scripts without case match as written", "日本", {{"コード/日本語", ""}, {"コード/中国", ""}}, {"コード/日本語"}},
    {"a subsequence takes whole characters, never bytes of two", "é",
     {{"Code/à©", ""}, {"Code/é", ""}}, {"Code/é"}},
    {"bytes that are no UTF-8 neither match nor stop the search", "cd",
     {{"ab\xFF" "cd", ""}, {"\xC3", "cd"}}, {"ab\xFF" "cd", "\xC3"}},
};

class Ranking : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Ranking, OrdersTheMatches) { EXPECT_EQ(Found(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Typed, Ranking, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Where the cases of a block sit on alternating code points, the alternation changes; each edge.
TEST(SearchFolding, CapitalsOfEachFoldedBlock) {
  const std::pair<char32_t, char32_t> pairs[] = {
      {U'A', U'a'},   {U'Z', U'z'},   {0xC0, 0xE0},   {0xDE, 0xFE},   {0xD7, 0xD7},   {0x100, 0x101},
      {0x12E, 0x12F}, {0x130, U'i'},  {0x132, 0x133}, {0x139, 0x13A}, {0x147, 0x148}, {0x14A, 0x14B},
      {0x176, 0x177}, {0x178, 0xFF},  {0x179, 0x17A}, {0x17D, 0x17E}, {0x17F, U's'},  {0x391, 0x3B1},
      {0x3A9, 0x3C9}, {0x38F, 0x3CE}, {0x3C2, 0x3C3}, {0x400, 0x450}, {0x42F, 0x44F}, {0x531, 0x531},
  };
  for (const auto& [capital, small] : pairs) {
    EXPECT_EQ(FoldForSearch(capital), small) << std::hex << static_cast<unsigned>(capital);
    EXPECT_EQ(FoldForSearch(small), small) << std::hex << static_cast<unsigned>(small);
  }
}

}  // namespace
}  // namespace kwimp::mainwin
