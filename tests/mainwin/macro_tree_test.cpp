#include "mainwin/macro_tree.h"

#include <gtest/gtest.h>

namespace kwimp::mainwin {
namespace {

std::vector<ListedMacro> Listed(std::vector<std::string> names, bool qualifies = true) {
  std::vector<ListedMacro> out;
  for (auto& n : names) out.push_back({n, qualifies, "", "pos:" + n});
  return out;
}

// One line per row: level, shown name, "B" for a branch row, "s" for a silver row.
std::vector<std::string> Render(const std::vector<MacroTreeRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    out.push_back(std::to_string(r.Level) + " [" + r.Name + "]" + (r.isBranchMacro ? " B" : "") +
                  (r.TextColor.rgb == kSilver ? " s" : ""));
  return out;
}

std::vector<std::string> Built(std::vector<ListedMacro> macros, ExpansionMemory& memory) {
  auto rows = MacroRows(std::move(macros));
  BuildTree(rows, memory);
  return Render(rows);
}

struct TreeCase {
  const char* name;
  std::vector<std::string> macros;
  std::vector<std::string> rows;
};

class TreeShape : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeShape, BranchesDepthsAndNames) {
  ExpansionMemory memory;
  EXPECT_EQ(Built(Listed(GetParam().macros), memory), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeShape,
    ::testing::Values(
        TreeCase{"NestedBranches", {"A/y", "A/B/x"}, {"-2 [A] B", "-3 [B] B", "4 [x]", "3 [y]"}},
        TreeCase{"TrailingSlash", {"A/"}, {"-2 [A] B", "3 []"}},
        TreeCase{"LeadingSlash", {"/x"}, {"-2 [] B", "3 [x]"}},
        TreeCase{"DoubleSlash", {"A//x"}, {"-2 [A] B", "-3 [] B", "4 [x]"}},
        TreeCase{"BlanksAfterSlashDropped", {"A/  x", "  top"}, {"2 [  top]", "-2 [A] B", "3 [x]"}},
        TreeCase{"SortsBeforeSlashComesBetween", {"A/x", "A.b"}, {"-2 [A] B", "2 [A.b]", "3 [x]"}},
        TreeCase{"CaseMakesTwoBranches", {"a/x", "A/y"}, {"-2 [A] B", "3 [y]", "-2 [a] B", "3 [x]"}},
        TreeCase{"MacroThatIsAlsoABranch", {"Loops", "Loops/For"}, {"2 [Loops]", "3 [For]"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacroTree, ExpansionIsRememberedAcrossRebuilds) {
  ExpansionMemory memory;
  auto rows = MacroRows(Listed({"A/B/x", "A/y"}));
  BuildTree(rows, memory);
  SetBranchState(rows, 0, true, memory);  // the user expands "A"
  EXPECT_EQ(Built(Listed({"A/B/x", "A/y"}), memory),
            (std::vector<std::string>{"2 [A] B", "-3 [B] B", "4 [x]", "3 [y]"}));

  ApplyExpandAll(rows, true, memory);
  EXPECT_EQ(Built(Listed({"A/B/x", "A/y", "Loops", "Loops/For"}), memory),
            (std::vector<std::string>{"2 [A] B", "3 [B] B", "4 [x]", "3 [y]", "2 [Loops]", "3 [For]"}));
  EXPECT_EQ(memory.at("Loops"), -2);  // a macro standing for a branch still gets an entry
}

TEST(MacroTree, FullListColoursAndBranchQualification) {
  ExpansionMemory memory;
  std::vector<ListedMacro> macros = {{"B/first", false, "", ""}, {"B/second", true, "", ""},
                                     {"solo", true, "", ""}};
  auto rows = MacroRows(macros);
  BuildTree(rows, memory);
  // The branch takes its qualification from its first macro in name order.
  EXPECT_EQ(Render(rows), (std::vector<std::string>{"-2 [B] B s", "3 [first] s", "3 [second]", "2 [solo]"}));
  EXPECT_FALSE(rows[0].IsSendable());
  EXPECT_FALSE(rows[1].IsSendable());
  EXPECT_TRUE(rows[2].IsSendable());
  EXPECT_EQ(rows[2].SelTextColor.rgb, kAqua);
  EXPECT_EQ(rows[1].SelBackColor.rgb, kSilver);
}

TEST(MacroTree, ReselectionAndPrefill) {
  ExpansionMemory memory;
  auto rows = MacroRows(Listed({"Code/Bob", "Code/Loops/For"}));
  BuildTree(rows, memory);
  const auto found = FindRemembered(rows, "Code/Bob   ");
  ASSERT_TRUE(found);
  EXPECT_EQ(rows[*found].Name, "Bob");
  EXPECT_EQ(rows[*found].RecordPosition, "pos:Code/Bob");
  EXPECT_FALSE(FindRemembered(rows, "Code"));  // branch rows are never re-selected
  EXPECT_FALSE(FindRemembered(rows, "   "));
  const auto loops = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.Name == "Loops"; });
  EXPECT_EQ(InsertPrefill(rows, loops - rows.begin()), "Code/Loops/");
  EXPECT_EQ(InsertPrefill(rows, *found), "");
  EXPECT_EQ(InsertPrefill(rows, std::nullopt), "");
}

}  // namespace
}  // namespace kwimp::mainwin
