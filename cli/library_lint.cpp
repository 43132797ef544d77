#include "cli/library_lint.h"

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/text.h"
#include "playback/expr/evaluator.h"
#include "playback/stroke/stroke_lint.h"
#include "playback/stroke/stroke_names.h"
#include "playback/tracking/store_editor_rules.h"
#include "store/field_registry.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

// The files the palette holds open while it plays a macro; their fields are stroke names.
constexpr store::File kPlaybackFiles[] = {store::File::KeyStroke, store::File::Kind2, store::File::Macro,
                                          store::File::MacroKind};

// The evaluator only checks: no function it binds is ever called, no variable read.
class CheckingEvaluator {
 public:
  CheckingEvaluator() {
    stroke::BindStrokeNames(evaluator_, {}, {clipboard_, box_, {}, {}});
    for (store::File f : kPlaybackFiles)
      for (auto& [name, getter] : store::FieldsOf(records_, f)) evaluator_.BindVariable(name, getter);
  }
  stroke::Evaluate AsFunction() {
    return [this](std::string_view expression) { return evaluator_.Check(expression); };
  }

 private:
  fake::MemoryClipboard clipboard_;
  fake::ScriptedMessageBox box_;
  store::Store records_;
  expr::Evaluator evaluator_;
};

}  // namespace

std::vector<LintWarning> LintLibrary(const store::Library& library, const stroke::KeyTable* keys) {
  CheckingEvaluator evaluator;
  const stroke::Evaluate check = evaluator.AsFunction();
  std::vector<LintWarning> out;
  for (const auto& m : library.macros) {
    for (const auto& w : stroke::LintStrokes(m.record.strokes, check, keys)) {
      out.push_back({m.file + ":" + std::to_string(m.strokesLine + w.line) + ":" + std::to_string(w.column),
                     "macro \"" + text::Printable(m.record.name) + "\": " + w.message});
    }
  }
  return out;
}

std::vector<std::string> EditorRuleErrors(const store::Library& library) {
  std::vector<std::string> out;
  for (const auto& e : library.editors) {
    const auto fault = playback::CheckRule(playback::RuleOf(e.record));
    if (!fault) continue;
    const auto line = e.fieldLines.find(fault->field);
    const int at = line == e.fieldLines.end() ? e.line : line->second;
    out.push_back(e.file + ":" + std::to_string(at) + ": editor \"" + text::Printable(e.record.name) +
                  "\": " + fault->ToString());
  }
  return out;
}

}  // namespace kwimp::cli
