#pragma once
// The Win32 stand-in IDE as a test drives it: started as a process of its own with its dump,
// control file and log in a test's folder, its frame found, its editor's text read on request.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace kwimp::testing {

// The command line that hands `args` to a program's CommandLineToArgvW unchanged.
std::wstring QuotedCommandLine(const std::vector<std::string>& args);

// A program's file as Windows names it: a path from the build folder on the host (where the
// Windows programs are cross-built) is on the drive that maps the host's root.
std::string WindowsFileName(const std::string& path);

class StandInIde {
 public:
  // Starts the stand-in with `options` (besides --dump, --control and --log, which name files in
  // `dir`) and waits until its frame, of `frameClass`, is on the screen.
  StandInIde(const std::filesystem::path& dir, const std::vector<std::string>& options,
             const std::string& frameClass = "ClaWinFrame");
  // Closes it the normal way, or ends it when it does not go.
  ~StandInIde();
  StandInIde(const StandInIde&) = delete;
  StandInIde& operator=(const StandInIde&) = delete;

  // Empty when the process runs and its frame is found; else what went wrong.
  const std::string& Error() const { return error_; }
  window_system::WindowHandle Frame() const { return frame_; }

  // The editor's text once every key that has arrived is handled; "<no dump>" when none came.
  std::string Text();
  // Its caret as "LINE COLUMN", from 1, as of the last Text().
  std::string Caret() const;
  // Writes `lines` to the control file and has the stand-in read it.
  void Control(const std::string& lines);
  // The key log so far.
  std::string Log() const;
  // Closes the frame and waits for the process; its exit code, or -1 when it did not end.
  int Close();

 private:
  std::filesystem::path dir_;
  void* process_ = nullptr;  // its handle
  window_system::WindowHandle frame_ = window_system::kNoWindow;
  std::string error_;
  bool ended_ = false;
};

}  // namespace kwimp::testing
