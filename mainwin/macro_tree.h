#pragma once
// The rows behind the macro tree: macro names are paths, so every path prefix that is not itself
// a listed macro becomes a branch row. Plain C++; the Qt view draws these rows as they stand.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace kwimp::mainwin {

inline constexpr std::size_t kTreeNameWidth = 80;
inline constexpr int kTopLevel = 2;

// A row colour: the list's own colour, or an RGB value.
struct RowColor {
  std::optional<std::uint32_t> rgb;  // 0xRRGGBB; empty: the list's normal colour
  bool operator==(const RowColor&) const = default;
};
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kAqua = 0x00FFFF;

struct MacroTreeRow {
  std::string Name;  // shown text: the last path segment below a branch
  RowColor TextColor, BackColor, SelTextColor, SelBackColor;
  int Level = kTopLevel;    // depth; negative when contracted
  std::string BranchName;   // macro row: its branch's path; branch row: its own path
  bool isBranchMacro = false;
  bool Qualifies = false;
  std::string Description;
  std::string RecordPosition;
  std::string FullName;  // the expanded full name, kept for re-selection

  // Only a qualifying macro row is drawn blue, and only such a row can be sent.
  bool IsSendable() const { return TextColor.rgb == kBlue; }
};

// Names and paths compare byte by byte as blank-padded texts.
struct PaddedLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return text::ComparePadded(a, b) < 0;
  }
};

// The depth and expanded state of every branch seen since the main window opened.
using ExpansionMemory = std::map<std::string, int, PaddedLess>;

// One listed macro as the loading step found it.
struct ListedMacro {
  std::string expandedName;
  bool qualifies = false;
  std::string description;
  std::string recordPosition;
};

// Macro rows for the listed macros, sorted by expanded name (stable for equal names).
std::vector<MacroTreeRow> MacroRows(std::vector<ListedMacro> macros);

// Adds the branch rows, sets depths, shortens names to their last segment and sets colours.
void BuildTree(std::vector<MacroTreeRow>& rows, ExpansionMemory& memory);

// The macro row whose full name is `rememberedName`; nothing for a blank name.
std::optional<std::size_t> FindRemembered(const std::vector<MacroTreeRow>& rows,
                                          const std::string& rememberedName);

// The user expanded or contracted a row.
void SetBranchState(std::vector<MacroTreeRow>& rows, std::size_t row, bool expanded,
                    ExpansionMemory& memory);

// Every branch row expanded or contracted at once.
void ApplyExpandAll(std::vector<MacroTreeRow>& rows, bool expandAll, ExpansionMemory& memory);

// The name a new macro's form starts with: the branch path and "/" for a branch row.
std::string InsertPrefill(const std::vector<MacroTreeRow>& rows, std::optional<std::size_t> selected);

// The colours a row gets from its qualification and kind.
void SetRowColors(MacroTreeRow& row);

}  // namespace kwimp::mainwin
