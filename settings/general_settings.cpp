#include "settings/general_settings.h"

#include "platform/text.h"
#include "settings/kwimp_ini.h"

namespace kwimp::settings {

void LoadMe(ProcessSettings& s) { LoadMe(s, "User", "Name"); }

void LoadPrefixAndSuffix(ProcessSettings& s) {
  s.prefix = text::Fit(ReadIni(ini::kModifiers, ini::kPrefix), kModifierWidth);
  s.suffix = text::Fit(ReadIni(ini::kModifiers, ini::kSuffix, kSuffixDefault), kModifierWidth);
}

void SaveMe(ProcessSettings& s, const std::string& value) {
  s.me = text::Fit(value, kMeWidth);
  WriteIni(ini::kIdentification, ini::kMe, s.me, Telling::kEveryTime);
}

void SavePrefix(ProcessSettings& s, const std::string& value) {
  s.prefix = text::Fit(value, kModifierWidth);
  WriteIni(ini::kModifiers, ini::kPrefix, s.prefix, Telling::kEveryTime);
}

void SaveSuffix(ProcessSettings& s, const std::string& value) {
  s.suffix = text::Fit(value, kModifierWidth);
  WriteIni(ini::kModifiers, ini::kSuffix, s.suffix, Telling::kEveryTime);
}

}  // namespace kwimp::settings
