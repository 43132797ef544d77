#pragma once
// The files of the Windows package as the tests under Wine see them: the laid-out program, the
// installer and what a run of a program returns.
#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kwimp::testing {

// A file of the build machine, as Windows names it.
std::filesystem::path HostFile(const std::string& hostPath);
std::filesystem::path DistFolder();
std::filesystem::path SetupProgram();

// Every file under `folder`, by its name relative to it, with its contents.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);
std::string Contents(const std::filesystem::path& file);

// The names of the files that one of the two sets lacks or holds otherwise.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b);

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
