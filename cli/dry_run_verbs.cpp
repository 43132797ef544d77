// kwimp-cli play, expand and eval: stroke texts and expressions run without the IDE, so macro
// authors can check a macro and tests can watch what it would type.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "cli/command.h"
#include "cli/json.h"
#include "cli/rule_sources.h"
#include "cli/stroke_run.h"
#include "platform/fake/recording_keyboard.h"
#include "platform/text.h"
#include "playback/stroke/expand_braces.h"
#include "playback/stroke/playback_step.h"

namespace kwimp::cli {
namespace {

void PrintActions(const std::vector<fake::KeyboardAction>& actions) {
  for (const auto& action : actions) {
    if (const auto* key = std::get_if<fake::KeyAction>(&action))
      std::printf("{\"key\": %d}\n", key->code);
    else
      std::printf("{\"text\": %s}\n", Json(std::get<fake::TextAction>(action).text).c_str());
  }
}

int Play(const Arguments& args) {
  StrokeRun run;
  RuleChoice rule;
  if (const int rc = ParseStrokeOptions(args, run, RuleOptions(rule))) return rc;
  playback::EditorTraits traits;
  if (const int rc = ChooseTraits(rule, run.dataDir, nullptr, traits)) return rc;
  StrokeEvaluator evaluator(run);
  const stroke::Evaluate evaluate = evaluator.AsFunction();
  stroke::PlaybackPiece entry{stroke::PlaybackText(run.prefix, *run.text, run.suffix), false, std::nullopt};
  // Each pause consumes its token, so the entry shrinks from step to step and the loop ends.
  for (;;) {
    fake::RecordingKeyboard keyboard;
    const stroke::StepOutcome outcome = stroke::PlaybackStep(entry, evaluate, run.keys, keyboard, traits.lines);
    PrintActions(keyboard.actions);
    if (outcome.finished) return 0;
    std::printf("{\"pause\": %d}\n", outcome.pause);
  }
}

int Expand(const Arguments& args) {
  StrokeRun run;
  if (const int rc = ParseStrokeOptions(args, run)) return rc;
  StrokeEvaluator evaluator(run);
  std::printf("%s\n", stroke::ExpandBraces(*run.text, evaluator.AsFunction()).c_str());
  return 0;
}

int Eval(const Arguments& args) {
  StrokeRun run;
  if (const int rc = ParseStrokeOptions(args, run)) return rc;
  StrokeEvaluator evaluator(run);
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
    RegisterVerb({"play", "play [OPTIONS] [--rule NAME] TEXT  type TEXT on a recording keyboard, one JSON line per action", Play}) &&
    RegisterVerb({"expand", "expand [OPTIONS] TEXT  TEXT with its brace expressions evaluated", Expand}) &&
    RegisterVerb({"eval", "eval [OPTIONS] EXPR    the value of one expression", Eval});

}  // namespace
}  // namespace kwimp::cli
