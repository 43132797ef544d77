#pragma once
// How the installer finds a running Kwimp of the folder it installs into and asks it to close:
// a named mutex that lives as long as the process, and the hidden session-end window, titled
// with the same name, which takes a registered message as a request to close the normal way.
#include <memory>
#include <string>

namespace kwimp::win32 {

// The message (RegisterWindowMessage) that asks a running Kwimp to close as it does at Exit.
inline constexpr wchar_t kCloseRequestMessage[] = L"KwimpCloseRequest";

// "Kwimp " and the program file's full long path in upper case, with slashes for backslashes
// (a backslash in an object name names a namespace), so that every spelling of one file gives
// one name.
std::wstring RunningName(const std::wstring& programFile);
// The name of this process's program file.
std::wstring ThisProgramsRunningName();

class RunningMark {
 public:
  virtual ~RunningMark() = default;
};

// The mutexes "Global\NAME" (seen from every session, for an installer for all users) and
// "Local\NAME", held until the returned object goes. Null when neither can be made (a name
// longer than the system takes): the installer then still finds the program's files in use.
std::unique_ptr<RunningMark> MarkRunning();

}  // namespace kwimp::win32
