#include "settings/process_settings.h"

#include <cstdlib>

#include "platform/profile.h"
#include "platform/text.h"
#include "settings/kwimp_ini.h"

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
  s.mute = ReadIniNumber(ini::kSounds, ini::kMute) != 0 ? 1 : 0;
  s.prefix = text::Fit(ReadIni(ini::kModifiers, ini::kPrefix), kModifierWidth);
  s.suffix = text::Fit(ReadIni(ini::kModifiers, ini::kSuffix), kModifierWidth);
}

void LoadMe(ProcessSettings& s, const char* section, const char* key) {
  std::string me = ReadIni(ini::kIdentification, ini::kMe);
  if (me.empty()) me = profile::Read(section, key, "", s.clarion4IniPath);
  if (me.empty()) me = profile::Read(section, key, "", s.cw20IniPath);
  s.me = text::Fit(me, kMeWidth);
  WriteIni(ini::kIdentification, ini::kMe, s.me);
}

}  // namespace kwimp::settings
