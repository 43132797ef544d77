#pragma once
// The IDE menu hooks: two entries in an IDE's settings file that put Kwimp on the IDE's user
// menu, and the lock that keeps them unchanged while an IDE runs (it reads its settings file
// when it ends and would write over ours).
#include <string>
#include <string_view>

namespace kwimp::options {

inline constexpr char kApplicationsSection[] = "User Applications";
inline constexpr char kMenusSection[] = "User Menus";
inline constexpr char kApplicationKey[] = "KWIMP";
inline constexpr char kMenuValue[] = "&Kwimp!|KWIMP";
inline constexpr int kMenuKeys = 999;

// The command line the IDE runs for the menu item: the program in `directory`, given the
// directory as its first word. Either half is quoted when the directory holds a blank, so the
// IDE cannot take the text before the blank for a program of its own.
std::string HookCommandLine(std::string_view directory);

// A hook is present when its "User Applications" entry is not empty.
bool HookPresent(const std::string& iniFile);

// Adds the hook when the file has none, removes it otherwise; the state the file now has. The
// file decides, not what a check box showed.
bool ToggleHook(const std::string& iniFile, std::string_view currentDirectory);

// The hook boxes are locked while an IDE answers; the change to make, if any.
enum class LockChange { kNone, kLock, kUnlock };
LockChange CheckIdeRunning(bool ideAnswered, bool boxesLocked);

}  // namespace kwimp::options
