#include "settings/general_settings.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "settings/profile_writes.h"

namespace kwimp::settings {
namespace {

constexpr char kIdentification[] = "Identification";
constexpr char kModifiers[] = "Modifiers";

}  // namespace

void LoadMe(ProcessSettings& s) { LoadMe(s, "User", "Name"); }

void LoadPrefixAndSuffix(ProcessSettings& s) {
  s.prefix = text::Fit(profile::Read(kModifiers, "Prefix", "", profile::kSettingsFile), kModifierWidth);
  s.suffix = text::Fit(profile::Read(kModifiers, "Suffix", kSuffixDefault, profile::kSettingsFile), kModifierWidth);
}

void SaveMe(ProcessSettings& s, const std::string& value) {
  s.me = text::Fit(value, kMeWidth);
  WriteProfile(kIdentification, "Me", s.me, profile::kSettingsFile, Telling::kEveryTime);
}

void SavePrefix(ProcessSettings& s, const std::string& value) {
  s.prefix = text::Fit(value, kModifierWidth);
  WriteProfile(kModifiers, "Prefix", s.prefix, profile::kSettingsFile, Telling::kEveryTime);
}

void SaveSuffix(ProcessSettings& s, const std::string& value) {
  s.suffix = text::Fit(value, kModifierWidth);
  WriteProfile(kModifiers, "Suffix", s.suffix, profile::kSettingsFile, Telling::kEveryTime);
}

}  // namespace kwimp::settings
