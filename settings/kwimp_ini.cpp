#include "settings/kwimp_ini.h"

#include "platform/profile.h"
#include "settings/process_settings.h"

namespace kwimp::settings {

std::string ReadIni(std::string_view section, std::string_view key, std::string_view fallback) {
  return profile::Read(section, key, fallback, profile::kSettingsFile);
}

long ReadIniNumber(std::string_view section, std::string_view key) { return ProfileNumber(ReadIni(section, key)); }

bool WriteIni(std::string_view section, std::string_view key, std::string_view value, Telling telling) {
  return WriteProfile(section, key, value, profile::kSettingsFile, telling);
}

bool WriteIniKeys(std::string_view section, std::initializer_list<std::pair<std::string_view, std::string_view>> values,
                  std::string_view what, Telling telling) {
  bool written = true;
  for (const auto& [key, value] : values) written = profile::Write(section, key, value, profile::kSettingsFile) && written;
  if (!written) TellFailedWrite(profile::kSettingsFile, what, telling);
  return written;
}

}  // namespace kwimp::settings
