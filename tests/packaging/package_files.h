#pragma once
// The Windows package as the tests under Wine see it: the laid-out program, the installer, and
// programs started and waited for.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/packaging/file_tree.h"

namespace kwimp::testing {

// A file of the build machine, as Windows names it.
std::filesystem::path HostFile(const std::string& hostPath);
std::filesystem::path DistFolder();
std::filesystem::path SetupProgram();

// A program started with `arguments` (a last one of /D= or _?= as NSIS takes it); ended at the
// latest when this goes.
class Started {
 public:
  Started(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  DWORD Id() const { return id_; }
  // Its exit code once it has ended, or -1 when it does not start or end within `seconds`.
  int ExitCode(int seconds);

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// Runs the program and waits for it: its exit code, or -1.
int RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments, int seconds = 120);

}  // namespace kwimp::testing
