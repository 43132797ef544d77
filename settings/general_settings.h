#pragma once
// What the Options window's "General" tab loads and saves: the developer name and the global
// prefix and suffix, in the settings object it is handed and in kwimp.ini.
#include <string>

#include "settings/process_settings.h"

namespace kwimp::settings {

// The suffix the Options window proposes while kwimp.ini holds none; it is used from then on
// but written only when the user accepts the field.
inline constexpr char kSuffixDefault[] = "{WAIT:50}";

// [Identification] "Me", else [User] "Name" of the Clarion 4 settings file, else of the CW20
// one; written back to [Identification] "Me" whatever it is.
void LoadMe(ProcessSettings& s);
// [Modifiers] "Prefix" and "Suffix", the suffix with its default.
void LoadPrefixAndSuffix(ProcessSettings& s);

// Each takes the value as accepted, fits it to its field, keeps it and writes it.
void SaveMe(ProcessSettings& s, const std::string& value);
void SavePrefix(ProcessSettings& s, const std::string& value);
void SaveSuffix(ProcessSettings& s, const std::string& value);

}  // namespace kwimp::settings
