#pragma once
// The process-wide settings, loaded at start-up and read by every window.
#include <cstddef>
#include <string>

namespace kwimp::settings {

inline constexpr std::size_t kMeWidth = 80;
inline constexpr std::size_t kModifierWidth = 143;
inline constexpr std::size_t kIdeIniPathWidth = 144;
inline constexpr std::size_t kKeyCodeFileNameWidth = 80;

// Request codes set before a record form opens, and the response code the form leaves.
enum RequestCode { kNoRequest = 0, kInsertRecord = 1, kChangeRecord = 2, kDeleteRecord = 3 };
enum ResponseCode { kNoResponse = 0, kRequestCompleted = 1, kRequestCancelled = 2 };

struct ProcessSettings {
  std::string me;
  int mute = 0;
  std::string prefix;
  std::string suffix;
  std::string cw20IniPath;
  std::string clarion4IniPath;
  std::string keyCodeFileName;
  int requestCode = kNoRequest;
  int responseCode = kNoResponse;
};

// The one instance for the whole run.
ProcessSettings& Settings();

// A profile value read as a number: empty or not numeric gives 0.
long ProfileNumber(const std::string& value);

// Start-up step 2: where the IDEs keep their settings files. The "workdir" value and the file
// name are joined without a separator, as the IDE's own tools do.
void FindIdeSettingsFiles(ProcessSettings& s);

// Start-up step 4: mute flag, prefix and suffix from the settings file.
void LoadModifiers(ProcessSettings& s);

// The developer's name: [Identification] "Me" of the settings file, else `key` of `section` in
// the Clarion 4 and then the Clarion for Windows 2.0 settings file; written back, blank or not.
// The palette falls back to "user" "Me", the Options window to "User" "Name".
void LoadMe(ProcessSettings& s, const char* section, const char* key);

}  // namespace kwimp::settings
