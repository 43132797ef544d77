#pragma once
// The command line: the data directory as the first word, switches "/O", "/X" and "/UNHOOK".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::app {

// "/UNHOOK": take Kwimp's entries out of the IDEs' settings files and end, without a window and
// before anything else (the uninstaller runs it); the exit status is 0, or 1 when a file did not
// take the change.
inline constexpr char kUnhookSwitch[] = "UNHOOK";

struct CommandLine {
  std::vector<std::string> words;
  // The first word when it is no switch: the directory to work in.
  std::optional<std::string> dataDirectory;

  // True when "/<name>" is among the words, in any case.
  bool HasSwitch(std::string_view name) const;
};

// Splits at blanks and commas; a "/" that is not a word's first character starts a new word.
CommandLine ParseCommandLine(std::string_view line);

// From the process arguments after the program's name, in UTF-8. A first argument naming an
// existing directory is taken whole, so POSIX paths (which hold "/" and may hold blanks) work as
// the data directory; everything else is joined with blanks and split by the rule above.
CommandLine CommandLineFromArguments(const std::vector<std::string>& arguments);

}  // namespace kwimp::app
