#include "options/ide_hooks.h"

#include <filesystem>
#include <optional>

#include "platform/file_name.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/windows_path.h"
#include "settings/profile_writes.h"

namespace kwimp::options {
namespace {

constexpr char kWhat[] = "Kwimp's IDE menu entry";
constexpr char kNeedsWindowsProgram[] =
    "The IDE menu entry needs the Windows program: put KWIMP.EXE of the Windows build in the data directory.";

std::string QuotedIfBlank(std::string_view s) {
  const std::string text(s);
  return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

std::string Menu(const std::string& file, int n) { return profile::Read(kMenusSection, std::to_string(n), "", file); }

bool AddHook(const std::string& file, const std::string& commandLine) {
  bool written = profile::Write(kApplicationsSection, kApplicationKey, commandLine, file);
  int n = 1;
  while (n <= kMenuKeys && !Menu(file, n).empty()) ++n;
  return profile::Write(kMenusSection, std::to_string(n), kMenuValue, file) && written;
}

// The first menu entry only, as the hook added one; `all` for every copy.
bool RemoveHook(const std::string& file, bool all) {
  bool written = profile::Write(kApplicationsSection, kApplicationKey, "", file);
  for (int n = 1; n <= kMenuKeys; ++n) {
    if (Menu(file, n) != kMenuValue) continue;
    written = profile::Write(kMenusSection, std::to_string(n), "", file) && written;
    if (!all) break;
  }
  return written;
}

bool HoldsMenuEntry(const std::string& file) {
  for (int n = 1; n <= kMenuKeys; ++n)
    if (Menu(file, n) == kMenuValue) return true;
  return false;
}

std::optional<std::string> IdeName(const std::filesystem::path& local) {
  return windows_path::AnsiName(windows_path::WindowsName(local));
}

}  // namespace

std::string HookCommandLine(std::string_view program, std::string_view directory) {
  return QuotedIfBlank(text::TrimRight(program)) + " " + QuotedIfBlank(text::TrimRight(directory));
}

HookEntry MakeHookEntry(const std::string& runningProgram, const std::string& dataDirectory) {
  const auto program = windows_path::WindowsProgram(files::PathOf(runningProgram), files::PathOf(dataDirectory));
  if (!program) return {"", true, kNeedsWindowsProgram};
  for (const std::filesystem::path& local : {*program, files::PathOf(dataDirectory)})
    if (!IdeName(local))
      return {"", false,
              "The IDE cannot be given " + windows_path::WindowsName(local) +
                  ": its settings file holds names in the system's code page, which lacks some of these "
                  "characters, and the name has no short form that fits. Move Kwimp or its data to a folder "
                  "with a plainer name."};
  return {HookCommandLine(*IdeName(*program), *IdeName(files::PathOf(dataDirectory))), false, ""};
}

bool HookPresent(const std::string& iniFile) {
  return !profile::Read(kApplicationsSection, kApplicationKey, "", iniFile).empty();
}

HookState ToggleHook(const std::string& iniFile, const HookEntry& entry) {
  const bool present = HookPresent(iniFile);
  if (!present && entry.commandLine.empty()) return {false, true};
  const bool written = present ? RemoveHook(iniFile, false) : AddHook(iniFile, entry.commandLine);
  if (!written) settings::TellFailedWrite(iniFile, kWhat, settings::Telling::kEveryTime);
  return {HookPresent(iniFile), written};
}

bool RemoveHooks(const std::vector<std::string>& iniFiles) {
  bool written = true;
  for (const std::string& file : iniFiles) {
    if (!HookPresent(file) && !HoldsMenuEntry(file)) continue;
    if (RemoveHook(file, true)) continue;
    settings::TellFailedWrite(file, kWhat, settings::Telling::kEveryTime);
    written = false;
  }
  return written;
}

LockChange CheckIdeRunning(bool ideAnswered, bool boxesLocked) {
  if (ideAnswered && !boxesLocked) return LockChange::kLock;
  if (!ideAnswered && boxesLocked) return LockChange::kUnlock;
  return LockChange::kNone;
}

}  // namespace kwimp::options
