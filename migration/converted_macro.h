#pragma once
// How a version-1 macro looks in the version-2 library: under its own branch, with its one
// parameter "{A1}" turned into "{Parm1}".
#include <string>
#include <string_view>

#include "store/records.h"

namespace kwimp::migration {

// The branch every converted macro is under; the leading blank is part of the name.
inline constexpr char kBranch[] = " Kwimp 1.0 Macros/";

std::string ConvertedName(std::string_view oldName);

// Every "{A1}", in any case, becomes "{Parm1}"; the text keeps the field's 2000 characters.
std::string ConvertedStrokes(std::string_view oldStrokes);

// The Macro record for an old one, every other field blank or 0 and no identifier yet. Its
// first parameter prompts "?" when the old text used the parameter.
store::MacroRecord ConvertedMacro(const store::OldMacroRecord& old);

}  // namespace kwimp::migration
