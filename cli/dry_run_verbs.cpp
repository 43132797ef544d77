// kwimp-cli play, expand and eval: stroke texts and expressions run without the IDE, so macro
// authors can check a macro and tests can watch what it would type.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "cli/json.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/recording_keyboard.h"
#include "platform/text.h"
#include "playback/expr/evaluator.h"
#include "playback/stroke/expand_braces.h"
#include "playback/stroke/keycode_source.h"
#include "playback/stroke/playback_step.h"
#include "playback/stroke/stroke_names.h"
#include "store/errors.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kValueNames[] = {"PARM1",    "PARM2",    "PARM3",    "PARM4",   "AppName", "AppFile",
                                            "SrceName", "SrcePath", "SrceFile", "SrceExt", "ME"};

// What the options set up: the named values, the clipboard, the foreground title, the key table,
// the global prefix and suffix, and the one text to work on.
struct DryRun {
  std::map<std::string, std::string> values;  // by the names of kValueNames
  fake::MemoryClipboard clipboard;
  std::string title;
  stroke::KeyCodeTable keys;
  std::string prefix, suffix;
  std::optional<std::string> text;
};

// MSG in a dry run: its text goes to stderr and the OK button counts as pressed.
class StderrMessageBox final : public msgbox::MessageBox {
 public:
  int Show(const msgbox::Request& request) override {
    std::fprintf(stderr, "%s\n", request.text.c_str());
    return msgbox::kOk;
  }
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "kwimp-cli: %s\n", message.c_str());
  return kUsageError;
}

int SetValue(DryRun& run, std::string_view assignment) {
  const std::size_t eq = assignment.find('=');
  const std::string_view name = assignment.substr(0, eq);
  for (std::string_view known : kValueNames) {
    if (eq != std::string_view::npos && text::EqualNoCase(name, known) && !name.ends_with(' ')) {
      run.values[std::string(known)] = std::string(assignment.substr(eq + 1));
      return 0;
    }
  }
  return Fail("--set wants NAME=VALUE with NAME one of PARM1..PARM4, AppName, AppFile, SrceName, "
              "SrcePath, SrceFile, SrceExt, ME; got \"" + std::string(assignment) + "\"");
}

int LoadKeyCodes(DryRun& run, const std::string& file) {
  std::string error;
  const auto source = stroke::ReadKeyCodeFile(file, error);
  if (!source) return Fail(error);
  for (const auto& e : source->errors)
    std::fprintf(stderr, "kwimp-cli: %s:%d: %s; line left out\n", file.c_str(), e.line, e.message.c_str());
  run.keys = stroke::KeyCodeTable(source->keys);
  return 0;
}

// The key table of a data directory's KEYSTROKE file, read once: a dry run changes nothing there.
int LoadKeyStrokeFile(DryRun& run, const std::string& directory) {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) return Fail("--data: \"" + directory + "\" is not a directory");
  store::Store records(directory);
  if (records.OpenFile(store::File::KeyStroke) != store::kNoError)
    return Fail("cannot open the KeyStroke file in \"" + directory + "\": " + records.Error());
  stroke::KeyCodeTable keys;
  int rc = records.SetToFile(store::File::KeyStroke);
  while (rc == store::kNoError && (rc = records.ReadNext(store::File::KeyStroke)) == store::kNoError) {
    const store::KeyStrokeRecord& key = records.KeyStroke();
    if (key.code >= INT_MIN && key.code <= INT_MAX) keys.Add(key.name, static_cast<int>(key.code));
  }
  if (rc != store::kRecordNotAvailable)
    return Fail("cannot read the KeyStroke file in \"" + directory + "\": " + records.Error());
  run.keys = std::move(keys);
  return 0;
}

// Options come before the text; "--" ends them, for a text that starts with "--".
int ParseOptions(const Arguments& args, DryRun& run) {
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && arg.starts_with("--")) {
      if (i + 1 == args.size()) return Fail(arg + " needs a value");
      const std::string& value = args[++i];
      int rc = 0;
      if (arg == "--set") rc = SetValue(run, value);
      else if (arg == "--clipboard") run.clipboard.text = value;
      else if (arg == "--title") run.title = value;
      else if (arg == "--keycodes") rc = LoadKeyCodes(run, value);
      else if (arg == "--data") rc = LoadKeyStrokeFile(run, value);
      else if (arg == "--prefix") run.prefix = value;
      else if (arg == "--suffix") run.suffix = value;
      else return Fail("unknown option " + arg);
      if (rc != 0) return rc;
      continue;
    }
    if (run.text) return Fail("one text only; put it in quotes (\"" + arg + "\" is a second one)");
    run.text = arg;
  }
  if (!run.text) return Fail("the text is missing");
  return 0;
}

// The evaluator with the stroke names bound to the dry run's values and services.
class DryEvaluator {
 public:
  explicit DryEvaluator(DryRun& run) {
    auto value = [&run](const char* name) { return [&run, name] { return run.values[name]; }; };
    stroke::StrokeValues values;
    values.parm1 = value("PARM1");
    values.parm2 = value("PARM2");
    values.parm3 = value("PARM3");
    values.parm4 = value("PARM4");
    values.appName = value("AppName");
    values.appFile = value("AppFile");
    values.srceName = value("SrceName");
    values.srcePath = value("SrcePath");
    values.srceFile = value("SrceFile");
    values.srceExt = value("SrceExt");
    values.me = value("ME");
    stroke::BindStrokeNames(evaluator_, values, {run.clipboard, box_, [&run] { return run.title; }, {}});
  }

  expr::Result Evaluate(std::string_view expression) { return evaluator_.Evaluate(expression); }
  stroke::Evaluate AsFunction() {
    return [this](std::string_view expression) { return Evaluate(expression); };
  }

 private:
  StderrMessageBox box_;
  expr::Evaluator evaluator_;
};

void PrintActions(const std::vector<fake::KeyboardAction>& actions) {
  for (const auto& action : actions) {
    if (const auto* key = std::get_if<fake::KeyAction>(&action))
      std::printf("{\"key\": %d}\n", key->code);
    else
      std::printf("{\"text\": %s}\n", Json(std::get<fake::TextAction>(action).text).c_str());
  }
}

int Play(const Arguments& args) {
  DryRun run;
  if (const int rc = ParseOptions(args, run)) return rc;
  DryEvaluator evaluator(run);
  const stroke::Evaluate evaluate = evaluator.AsFunction();
  std::string entry = stroke::PlaybackText(run.prefix, *run.text, run.suffix);
  // Each pause consumes its token, so the entry shrinks from step to step and the loop ends.
  for (;;) {
    fake::RecordingKeyboard keyboard;
    const stroke::StepOutcome outcome = stroke::PlaybackStep(entry, evaluate, run.keys, keyboard);
    PrintActions(keyboard.actions);
    if (outcome.finished) return 0;
    std::printf("{\"pause\": %d}\n", outcome.pause);
  }
}

int Expand(const Arguments& args) {
  DryRun run;
  if (const int rc = ParseOptions(args, run)) return rc;
  DryEvaluator evaluator(run);
  std::printf("%s\n", stroke::ExpandBraces(*run.text, evaluator.AsFunction()).c_str());
  return 0;
}

int Eval(const Arguments& args) {
  DryRun run;
  if (const int rc = ParseOptions(args, run)) return rc;
  DryEvaluator evaluator(run);
  const expr::Result r = evaluator.Evaluate(*run.text);
  if (!r.ok) {
    std::string reason = r.reason.empty() ? "the expression cannot be evaluated" : r.reason;
    for (char& c : reason)
      if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "kwimp-cli: %s\n", reason.c_str());
    return 1;
  }
  std::printf("%s\n", std::string(text::TrimRight(r.value)).c_str());
  return 0;
}

[[maybe_unused]] const bool registered =
    RegisterVerb({"play", "play [OPTIONS] TEXT    type TEXT on a recording keyboard, one JSON line per action", Play}) &&
    RegisterVerb({"expand", "expand [OPTIONS] TEXT  TEXT with its brace expressions evaluated", Expand}) &&
    RegisterVerb({"eval", "eval [OPTIONS] EXPR    the value of one expression", Eval});

}  // namespace
}  // namespace kwimp::cli
