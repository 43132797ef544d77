#pragma once
// What the parameter prompt asks and keeps, without the window: the labels of the rows it asks
// for, the defaults it starts from, the values typed (cut to the field width), the preview of the
// stroke text and the rows left out, by which the window is shorter. It works on the parameter
// fields of the Macro record buffer directly, so stroke expressions see the values under PARM1 to
// PARM4 while the user types.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace kwimp::playback {

inline constexpr std::size_t kParameterWidth = 80;
inline constexpr int kParameterEntryWidth = 255;
inline constexpr int kPreviewRow = 4;  // HiddenRows() names the preview by this number

struct ParmsInFields {
  std::array<std::string*, 4> parameters{};  // labels on the way in, values on the way out
  std::array<const std::string*, 4> defaults{};
  const std::string* strokes = nullptr;
  bool showStrokes = false;
};

// The parameter fields of a macro record.
ParmsInFields ParameterFieldsOf(store::MacroRecord& macro);

using ExpandFn = std::function<std::string(std::string_view)>;

class ParmsInModel {
 public:
  // Takes the labels, then gives every parameter its default, asked for or not.
  ParmsInModel(ParmsInFields fields, ExpandFn expand);

  bool Asked(int n) const { return !labels_[n].empty(); }
  const std::string& Label(int n) const { return labels_[n]; }
  std::string Value(int n) const;
  // A typed value, cut to the field width; rows not asked for keep their default.
  void SetValue(int n, std::string_view typed);
  int FirstAsked() const;  // -1 when no row is asked for

  bool PreviewShown() const { return fields_.showStrokes; }
  // The stroke text expanded with the values as they are now; empty when not shown.
  std::string Preview() const;

  // The rows the window leaves out, top to bottom (0 to 3 the entries, kPreviewRow the preview):
  // each takes its height off the window and moves what lies below it up.
  std::vector<int> HiddenRows() const;

 private:
  ParmsInFields fields_;
  ExpandFn expand_;
  std::array<std::string, 4> labels_;
};

}  // namespace kwimp::playback
