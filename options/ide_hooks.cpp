#include "options/ide_hooks.h"

#include "platform/profile.h"
#include "platform/text.h"

namespace kwimp::options {
namespace {

std::string QuotedIfBlank(std::string_view s) {
  const std::string text(s);
  return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

void AddHook(const std::string& file, std::string_view directory) {
  profile::Write(kApplicationsSection, kApplicationKey, HookCommandLine(directory), file);
  int n = 1;
  while (n <= kMenuKeys && !profile::Read(kMenusSection, std::to_string(n), "", file).empty()) ++n;
  profile::Write(kMenusSection, std::to_string(n), kMenuValue, file);
}

void RemoveHook(const std::string& file) {
  profile::Write(kApplicationsSection, kApplicationKey, "", file);
  for (int n = 1; n <= kMenuKeys; ++n) {
    if (profile::Read(kMenusSection, std::to_string(n), "", file) == kMenuValue) {
      profile::Write(kMenusSection, std::to_string(n), "", file);
      return;
    }
  }
}

}  // namespace

std::string HookCommandLine(std::string_view directory) {
  const std::string dir(text::TrimRight(directory));
  return QuotedIfBlank(dir + "\\KWIMP.EXE") + " " + QuotedIfBlank(dir);
}

bool HookPresent(const std::string& iniFile) {
  return !profile::Read(kApplicationsSection, kApplicationKey, "", iniFile).empty();
}

bool ToggleHook(const std::string& iniFile, std::string_view currentDirectory) {
  if (HookPresent(iniFile)) {
    RemoveHook(iniFile);
    return false;
  }
  AddHook(iniFile, currentDirectory);
  return true;
}

LockChange CheckIdeRunning(bool ideAnswered, bool boxesLocked) {
  if (ideAnswered && !boxesLocked) return LockChange::kLock;
  if (!ideAnswered && boxesLocked) return LockChange::kUnlock;
  return LockChange::kNone;
}

}  // namespace kwimp::options
