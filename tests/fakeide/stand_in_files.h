#pragma once
// What the stand-in IDEs (X11 and Win32) share besides the editor: their options, the control
// file, whose lines retitle the frame or a child or replace the editor's text, the dump of the
// editor's text and caret, and the IDE's local conversation. Plain C++.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/conversation.h"
#include "tests/fakeide/editor.h"

namespace kwimp::fakeide {

struct StandInOptions {
  std::string title;
  std::string frameClass = "ClaWinFrame";
  std::vector<std::pair<std::string, std::string>> children;  // class, title
  std::optional<std::string> embedTitle;                      // the embed editor's window
  std::string logFile;
  std::string controlFile;
  std::string dumpFile;
  bool offerService = true;
};

// --title TEXT, --class CLASS, --child CLASS=TITLE (repeated), --log FILE, --control FILE,
// --dump FILE, --no-service, and --embed TITLE where `embed` allows it; `args` without the
// program's name. False for anything else.
bool ParseStandInOptions(const std::vector<std::string>& args, StandInOptions& o, bool embed);

// The control file's lines "title=TEXT", "childN=TEXT" (N from 1) and "text=TEXT" ("\n" in TEXT
// is a line break); other lines are ignored.
struct ControlRequest {
  std::optional<std::string> title;
  std::vector<std::pair<std::size_t, std::string>> children;  // N, title
  std::optional<std::string> text;
};

// A file named in UTF-8, also where the system's own file names are wide.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// Nothing requested when the file cannot be read.
ControlRequest ReadControlFile(const std::filesystem::path& file);

// The text (lines joined by LF, no final LF) goes to `file` and the caret to FILE.caret
// ("LINE COLUMN", from 1). The text is written to a temporary file and renamed, so a reader sees
// all of it or none. False when it cannot be written.
bool WriteDump(const Editor& editor, const std::filesystem::path& file);

// Offers the IDE's conversation "ClarionWin", which the tool opens and closes at once to learn
// that an IDE runs; it accepts no commands. Null, with the reason on standard error, when it
// cannot be offered.
std::unique_ptr<conversation::Service> OfferIdeService();

}  // namespace kwimp::fakeide
