#include "cli/stroke_run.h"

#include <cstdio>
#include <filesystem>

#include "platform/file_name.h"
#include "platform/text.h"
#include "playback/keys/key_import.h"
#include "playback/pictures/calendar.h"
#include "playback/pictures/local_clock.h"
#include "playback/stroke/keycode_source.h"
#include "playback/stroke/stroke_names.h"
#include "store/errors.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

constexpr std::string_view kValueNames[] = {"PARM1",    "PARM2",    "PARM3",    "PARM4",   "AppName", "AppFile",
                                            "SrceName", "SrcePath", "SrceFile", "SrceExt", "ME"};

int SetValue(StrokeRun& run, std::string_view assignment) {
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

int LoadKeyCodes(StrokeRun& run, const std::string& file) {
  std::string error;
  const auto source = stroke::ReadKeyCodeFile(file, error);
  if (!source) return Fail(error);
  for (const auto& e : source->errors)
    std::fprintf(stderr, "kwimp-cli: %s:%d: %s; line left out\n", file.c_str(), e.line, e.message.c_str());
  run.keys = stroke::KeyCodeTable(source->keys);
  return 0;
}

// The key table of a data directory's KEYSTROKE file, read once: nothing there is changed.
int LoadKeyStrokeFile(StrokeRun& run, const std::string& directory) {
  std::error_code ec;
  if (!std::filesystem::is_directory(files::PathOf(directory), ec)) return Fail("--data: \"" + directory + "\" is not a directory");
  store::Store records(files::PathOf(directory));
  if (records.OpenFile(store::File::KeyStroke) != store::kNoError)
    return Fail("cannot open the KeyStroke file in \"" + directory + "\": " + records.Error());
  stroke::KeyCodeTable keys;
  int rc = records.SetToFile(store::File::KeyStroke);
  while (rc == store::kNoError && (rc = records.ReadNext(store::File::KeyStroke)) == store::kNoError) {
    const store::KeyStrokeRecord& key = records.KeyStroke();
    if (const auto code = playback::KeyCodeOf(key.code)) keys.Add(key.name, *code);
  }
  if (rc != store::kRecordNotAvailable)
    return Fail("cannot read the KeyStroke file in \"" + directory + "\": " + records.Error());
  run.keys = std::move(keys);
  run.dataDir = directory;
  return 0;
}

// "YYYY-MM-DD", optionally followed by " HH:MM" or " HH:MM:SS": TODAY() and CLOCK() answer it.
int FixClock(const std::string& value) {
  pictures::LocalMoment m{};
  const char* p = value.c_str();
  int used = 0;
  bool ok = std::sscanf(p, "%4ld-%2ld-%2ld%n", &m.year, &m.month, &m.day, &used) == 3;
  p += used;
  if (ok && *p == ' ') {
    ok = std::sscanf(p, " %2ld:%2ld%n", &m.hour, &m.minute, &used) == 2;
    p += used;
    if (ok && *p == ':') {
      ok = std::sscanf(p, ":%2ld%n", &m.second, &used) == 1;
      p += used;
    }
  }
  if (!ok || *p != '\0' || !pictures::IsValidDate(m.year, m.month, m.day) || m.hour < 0 || m.hour > 23 ||
      m.minute < 0 || m.minute > 59 || m.second < 0 || m.second > 59)
    return Fail("--now wants \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM[:SS]\", not \"" + value + "\"");
  pictures::FixLocalNow(m);
  return 0;
}

}  // namespace

int Fail(const std::string& message) {
  std::fprintf(stderr, "kwimp-cli: %s\n", message.c_str());
  return kUsageError;
}

int StderrMessageBox::Show(const msgbox::Request& request) {
  std::fprintf(stderr, "%s\n", request.text.c_str());
  return msgbox::kOk;
}

int ParseStrokeOptions(const Arguments& args, StrokeRun& run, const ExtraOptions& extra, bool textOptional) {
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
      else if (arg == "--now") rc = FixClock(value);
      else if (const auto own = extra.find(arg); own != extra.end()) rc = own->second(value);
      else return Fail("unknown option " + arg);
      if (rc != 0) return rc;
      continue;
    }
    if (run.text) return Fail("one text only; put it in quotes (\"" + arg + "\" is a second one)");
    run.text = arg;
  }
  if (!run.text && !textOptional) return Fail("the text is missing");
  return 0;
}

StrokeEvaluator::StrokeEvaluator(StrokeRun& run, std::function<std::string()> foregroundTitle) {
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
  if (!foregroundTitle) foregroundTitle = [&run] { return run.title; };
  stroke::BindStrokeNames(evaluator_, values, {run.clipboard, box_, std::move(foregroundTitle), {}});
}

}  // namespace kwimp::cli
