#include "options/general_settings.h"

#include "app/profile_writes.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace kwimp::options {
namespace {

constexpr char kIdentification[] = "Identification";
constexpr char kModifiers[] = "Modifiers";

}  // namespace

void LoadMe(app::ProcessSettings& s) { app::LoadMe(s, "User", "Name"); }

void LoadPrefixAndSuffix(app::ProcessSettings& s) {
  s.prefix = text::Fit(profile::Read(kModifiers, "Prefix", "", profile::kSettingsFile), app::kModifierWidth);
  s.suffix = text::Fit(profile::Read(kModifiers, "Suffix", kSuffixDefault, profile::kSettingsFile), app::kModifierWidth);
}

void SaveMe(app::ProcessSettings& s, const std::string& value) {
  s.me = text::Fit(value, app::kMeWidth);
  app::WriteProfile(kIdentification, "Me", s.me, profile::kSettingsFile, app::Telling::kEveryTime);
}

void SavePrefix(app::ProcessSettings& s, const std::string& value) {
  s.prefix = text::Fit(value, app::kModifierWidth);
  app::WriteProfile(kModifiers, "Prefix", s.prefix, profile::kSettingsFile, app::Telling::kEveryTime);
}

void SaveSuffix(app::ProcessSettings& s, const std::string& value) {
  s.suffix = text::Fit(value, app::kModifierWidth);
  app::WriteProfile(kModifiers, "Suffix", s.suffix, profile::kSettingsFile, app::Telling::kEveryTime);
}

}  // namespace kwimp::options
