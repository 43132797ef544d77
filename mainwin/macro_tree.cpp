#include "mainwin/macro_tree.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace kwimp::mainwin {
namespace {

int Depth(const std::string& path) {
  return kTopLevel + static_cast<int>(std::count(path.begin(), path.end(), '/'));
}

// Padded comparison treats "A" and "A " alike; the set of row names must too.
std::string Key(const std::string& name) { return std::string(text::TrimRight(name)); }

bool PaddedLessRow(const MacroTreeRow& a, const MacroTreeRow& b) {
  return text::ComparePadded(a.Name, b.Name) < 0;
}

// In place, so that no row of a large tree needs a new string for its shown name.
void KeepLastSegment(std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return;
  const std::string_view last = text::TrimLeft(std::string_view(name).substr(slash + 1));
  name.erase(0, name.size() - last.size());
}

void SetMemory(ExpansionMemory& memory, const std::string& path, int level) {
  if (auto it = memory.find(path); it != memory.end()) it->second = level;
}

}  // namespace

void SetRowColors(MacroTreeRow& row) {
  const RowColor normal{};
  if (!row.Qualifies) {
    row.TextColor = {kSilver};
    row.BackColor = normal;
    row.SelTextColor = normal;
    row.SelBackColor = {kSilver};
  } else if (!row.isBranchMacro) {
    row.TextColor = {kBlue};
    row.BackColor = normal;
    row.SelTextColor = {kAqua};
    row.SelBackColor = normal;
  } else {
    row.TextColor = row.BackColor = row.SelTextColor = row.SelBackColor = normal;
  }
}

std::vector<MacroTreeRow> MacroRows(std::vector<ListedMacro> macros) {
  std::vector<MacroTreeRow> rows;
  rows.reserve(macros.size());
  for (auto& m : macros) {
    MacroTreeRow& row = rows.emplace_back();
    row.FullName = std::move(m.expandedName);
    text::CutInPlace(row.FullName, kTreeNameWidth);
    row.Name = row.FullName;
    row.Qualifies = m.qualifies;
    row.Description = std::move(m.description);
    row.RecordPosition = std::move(m.recordPosition);
    SetRowColors(row);
  }
  // Rows come from a pass in name order, which is case-insensitive; the tree's order is by
  // bytes. Most libraries give the same order either way, so one look spares the sort.
  if (!std::is_sorted(rows.begin(), rows.end(), PaddedLessRow))
    std::stable_sort(rows.begin(), rows.end(), PaddedLessRow);
  return rows;
}

void BuildTree(std::vector<MacroTreeRow>& rows, ExpansionMemory& memory) {
  // Branch rows are gathered first and merged in one sort, so a large library is not rebuilt
  // by inserting into the middle of the list once per branch. The result is the same list the
  // row-by-row insertion in name order gives, because the macro rows are already in that order.
  // A branch path that is also a macro's name gets no row of its own. The rows are in name
  // order, so a search finds such a macro; only the branches need a set.
  const auto isMacroName = [&rows](const std::string& path) {
    const auto it = std::lower_bound(rows.begin(), rows.end(), path, [](const MacroTreeRow& r, const std::string& p) {
      return text::ComparePadded(r.Name, p) < 0;
    });
    return it != rows.end() && text::ComparePadded(it->Name, path) == 0;
  };
  std::unordered_set<std::string> branchNames;
  std::vector<MacroTreeRow> branches;
  const std::string* previousBranch = nullptr;
  for (auto& r : rows) {
    const auto last = r.Name.rfind('/');
    if (last == std::string::npos) {
      r.Level = kTopLevel;
      r.BranchName.clear();
      continue;
    }
    r.Level = Depth(r.Name);
    r.BranchName.assign(r.Name, 0, last);
    // Rows of one branch follow each other; the branch and those above it are known already.
    const bool sameBranch = previousBranch && *previousBranch == r.BranchName;
    previousBranch = &r.BranchName;
    if (sameBranch) continue;
    std::string t = r.Name;
    for (auto slash = t.rfind('/'); slash != std::string::npos; slash = t.rfind('/')) {
      std::string p = t.substr(0, slash);
      // A branch seen for the first time starts contracted.
      const int level = memory.try_emplace(p, -Depth(p)).first->second;
      if (!isMacroName(p) && branchNames.insert(Key(p)).second) {
        MacroTreeRow branch = r;
        branch.Name = p;
        branch.FullName = p;
        branch.BranchName = p;
        branch.isBranchMacro = true;
        branch.Level = level;
        branches.push_back(std::move(branch));
      }
      t = std::move(p);
    }
  }
  if (!branches.empty()) {
    std::stable_sort(branches.begin(), branches.end(), PaddedLessRow);
    std::vector<MacroTreeRow> merged;
    merged.reserve(rows.size() + branches.size());
    std::merge(std::make_move_iterator(branches.begin()), std::make_move_iterator(branches.end()),
               std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()),
               std::back_inserter(merged), PaddedLessRow);
    rows = std::move(merged);
  }
  for (auto& r : rows) {
    KeepLastSegment(r.Name);
    SetRowColors(r);
  }
}

std::optional<std::size_t> FindRemembered(const std::vector<MacroTreeRow>& rows,
                                          const std::string& rememberedName) {
  if (text::TrimRight(rememberedName).empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].isBranchMacro && text::ComparePadded(rows[i].FullName, rememberedName) == 0) return i;
  }
  return std::nullopt;
}

void SetBranchState(std::vector<MacroTreeRow>& rows, std::size_t row, bool expanded,
                    ExpansionMemory& memory) {
  if (row >= rows.size()) return;
  MacroTreeRow& r = rows[row];
  r.Level = expanded ? std::abs(r.Level) : -std::abs(r.Level);
  if (r.isBranchMacro) SetMemory(memory, r.BranchName, r.Level);
}

void ApplyExpandAll(std::vector<MacroTreeRow>& rows, bool expandAll, ExpansionMemory& memory) {
  for (auto& r : rows) {
    if (!r.isBranchMacro) continue;
    r.Level = expandAll ? std::abs(r.Level) : -std::abs(r.Level);
    SetMemory(memory, r.BranchName, r.Level);
  }
}

std::string InsertPrefill(const std::vector<MacroTreeRow>& rows, std::optional<std::size_t> selected) {
  if (!selected || *selected >= rows.size() || !rows[*selected].isBranchMacro) return "";
  return std::string(text::TrimRight(rows[*selected].BranchName)) + "/";
}

}  // namespace kwimp::mainwin
