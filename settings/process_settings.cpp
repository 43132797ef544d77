#include "settings/process_settings.h"

#include <cstdlib>

#include "platform/profile.h"
#include "platform/text.h"
#include "settings/profile_writes.h"

namespace kwimp::settings {

ProcessSettings& Settings() {
  static ProcessSettings settings;
  return settings;
}

long ProfileNumber(const std::string& value) {
  const std::string_view v = text::Trim(value);
  if (v.empty()) return 0;
  char* end = nullptr;
  const std::string s(v);
  const long n = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() ? 0 : n;
}

void FindIdeSettingsFiles(ProcessSettings& s) {
  const auto path = [](const char* section, const char* fallback, const char* file) {
    return text::Fit(profile::Read(section, "workdir", fallback, "") + file, kIdeIniPathWidth);
  };
  s.cw20IniPath = path("Clarion for Windows V2.0", "\\CW20\\BIN", "CW20.INI");
  s.clarion4IniPath = path("Clarion 4", "\\CLARION4\\BIN", "CLARION4.INI");
}

void LoadModifiers(ProcessSettings& s) {
  s.mute = ProfileNumber(profile::Read("Sounds", "Mute", "", profile::kSettingsFile)) != 0 ? 1 : 0;
  s.prefix = text::Fit(profile::Read("Modifiers", "Prefix", "", profile::kSettingsFile), kModifierWidth);
  s.suffix = text::Fit(profile::Read("Modifiers", "Suffix", "", profile::kSettingsFile), kModifierWidth);
}

void LoadMe(ProcessSettings& s, const char* section, const char* key) {
  std::string me = profile::Read("Identification", "Me", "", profile::kSettingsFile);
  if (me.empty()) me = profile::Read(section, key, "", s.clarion4IniPath);
  if (me.empty()) me = profile::Read(section, key, "", s.cw20IniPath);
  s.me = text::Fit(me, kMeWidth);
  WriteProfile("Identification", "Me", s.me, profile::kSettingsFile);
}

}  // namespace kwimp::settings
