#pragma once
// What the verbs that work on one stroke text share (play, expand, eval, type): their options,
// the named values they set, and an evaluator with the stroke names bound to them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/message_box.h"
#include "playback/expr/evaluator.h"
#include "playback/stroke/evaluate.h"
#include "playback/stroke/key_table.h"

namespace kwimp::cli {

inline constexpr int kUsageError = 2;

// What the options set up: the named values, the clipboard, the foreground title, the key table,
// the global prefix and suffix, and the one text to work on.
struct StrokeRun {
  std::map<std::string, std::string> values;  // PARM1..PARM4, AppName, ..., ME, by those names
  fake::MemoryClipboard clipboard;
  std::string title;
  stroke::KeyCodeTable keys;
  std::string prefix, suffix;
  std::optional<std::string> dataDir;  // of --data
  std::optional<std::string> text;
};

// Options a verb adds to the common ones: each takes one value and returns 0 or an exit code.
using ExtraOptions = std::map<std::string, std::function<int(const std::string& value)>>;

// Options come before the text; "--" ends them, for a text that starts with "--". With
// `textOptional` a verb may get its text from an option of its own. Returns 0 or the exit code
// of a usage error, whose message is on stderr.
int ParseStrokeOptions(const Arguments& args, StrokeRun& run, const ExtraOptions& extra = {},
                       bool textOptional = false);

// "kwimp-cli: MESSAGE" on stderr; returns kUsageError.
int Fail(const std::string& message);

// MSG outside the palette: its text goes to stderr and the OK button counts as pressed.
class StderrMessageBox final : public msgbox::MessageBox {
 public:
  int Show(const msgbox::Request& request) override;
};

// The evaluator with the stroke names bound to the run's values and services. `foregroundTitle`
// answers AWT; without it AWT is the run's --title.
class StrokeEvaluator {
 public:
  explicit StrokeEvaluator(StrokeRun& run, std::function<std::string()> foregroundTitle = {});

  expr::Result Evaluate(std::string_view expression) { return evaluator_.Evaluate(expression); }
  stroke::Evaluate AsFunction() {
    return [this](std::string_view expression) { return Evaluate(expression); };
  }

 private:
  StderrMessageBox box_;
  expr::Evaluator evaluator_;
};

}  // namespace kwimp::cli
