#pragma once
// The IDE menu hooks: two entries in an IDE's settings file that put Kwimp on the IDE's user
// menu, and the lock that keeps them unchanged while an IDE runs (it reads its settings file
// when it ends and would write over ours).
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::options {

inline constexpr char kApplicationsSection[] = "User Applications";
inline constexpr char kMenusSection[] = "User Menus";
inline constexpr char kApplicationKey[] = "KWIMP";
inline constexpr char kMenuValue[] = "&Kwimp!|KWIMP";
inline constexpr int kMenuKeys = 999;

// The command line the IDE runs for the menu item: `program`, given `directory` as its first
// word. Either is quoted when it holds a blank, so the IDE cannot take the text before the
// blank for a program of its own.
std::string HookCommandLine(std::string_view program, std::string_view directory);

// What a hook writes, or why it cannot be written.
struct HookEntry {
  std::string commandLine;      // empty when no entry can be written
  bool programMissing = false;  // there is no Windows program for the IDE to start
  std::string refusal;          // why not, for the user
};

// The entry that starts the Windows program (the running one on Windows; elsewhere KWIMP.EXE
// laid out with the data, for an IDE under Wine) on `dataDirectory`, both named as the IDE
// names them and in the IDE's code page.
HookEntry MakeHookEntry(const std::string& runningProgram, const std::string& dataDirectory);

// A hook is present when its "User Applications" entry is not empty.
bool HookPresent(const std::string& iniFile);

struct HookState {
  bool hooked = false;   // what the file holds afterwards
  bool written = false;  // every write reached the file
};

// Adds the hook when the file has none, removes it otherwise; the file decides, not what a
// check box showed. A file that does not take the change is named to the user. Without a
// command line in `entry` nothing is added.
HookState ToggleHook(const std::string& iniFile, const HookEntry& entry);

// Takes every entry of Kwimp's out of each file that holds one (for the uninstaller); files
// without one are not touched. False when a file did not take the change.
bool RemoveHooks(const std::vector<std::string>& iniFiles);

// The hook boxes are locked while an IDE answers; the change to make, if any.
enum class LockChange { kNone, kLock, kUnlock };
LockChange CheckIdeRunning(bool ideAnswered, bool boxesLocked);

}  // namespace kwimp::options
