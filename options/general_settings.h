#pragma once
// What the Options window's "General" tab loads and saves: the developer name and the global
// prefix and suffix, in the settings object it is handed and in kwimp.ini.
#include <string>

#include "app/settings.h"

namespace kwimp::options {

// The suffix the Options window proposes while kwimp.ini holds none; it is used from then on
// but written only when the user accepts the field.
inline constexpr char kSuffixDefault[] = "{WAIT:50}";

// [Identification] "Me", else [User] "Name" of the Clarion 4 settings file, else of the CW20
// one; written back to [Identification] "Me" whatever it is.
void LoadMe(app::ProcessSettings& s);
// [Modifiers] "Prefix" and "Suffix", the suffix with its default.
void LoadPrefixAndSuffix(app::ProcessSettings& s);

// Each takes the value as accepted, fits it to its field, keeps it and writes it.
void SaveMe(app::ProcessSettings& s, const std::string& value);
void SavePrefix(app::ProcessSettings& s, const std::string& value);
void SaveSuffix(app::ProcessSettings& s, const std::string& value);

}  // namespace kwimp::options
