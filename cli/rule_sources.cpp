#include "cli/rule_sources.h"

#include <cstdio>

#include "cli/json.h"
#include "cli/library_lint.h"
#include "platform/file_read.h"
#include "playback/tracking/store_editor_rules.h"
#include "store/library_text.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

std::string LoadRuleFile(const std::string& file, playback::EditorRules& rules) {
  const files::ReadResult read = files::ReadRegularFile(file);
  if (!read.content) return file + ": " + read.error;
  store::Library library;
  auto errors = store::ParseLibraryText(*read.content, file, library);
  if (errors.empty()) errors = store::CheckLibrary(library);
  if (!errors.empty()) return errors.front().ToString();
  if (const auto faults = EditorRuleErrors(library); !faults.empty()) return Joined(faults);
  for (const auto& e : library.editors) rules.Add(playback::RuleOf(e.record));
  return {};
}

}  // namespace

std::string LoadRules(const RuleSources& sources, playback::EditorRules& rules) {
  if (sources.editorsFile) return LoadRuleFile(*sources.editorsFile, rules);
  if (!sources.dataDir) return {};
  store::Store records(*sources.dataDir);
  return Joined(playback::LoadEditorRules(records, rules));
}

ExtraOptions RuleOptions(RuleChoice& choice) {
  return {{"--rule", [&choice](const std::string& v) { choice.rule = v; return 0; }},
          {"--editors", [&choice](const std::string& v) { choice.editorsFile = v; return 0; }}};
}

int ChooseTraits(const RuleChoice& choice, const std::optional<std::string>& dataDir,
                 const playback::WindowFacts* window, playback::EditorTraits& traits) {
  playback::EditorRules rules;
  if (const std::string why = LoadRules({dataDir, choice.editorsFile}, rules); !why.empty()) {
    std::fprintf(stderr, "kwimp-cli: cannot use the editor rules: %s\n", why.c_str());
    return 1;
  }
  if (choice.rule) {
    const playback::EditorRule* rule = rules.Find(*choice.rule);
    if (!rule) {
      std::string known;
      for (const auto& name : rules.Names()) known += (known.empty() ? "\"" : ", \"") + name + "\"";
      return Fail("--rule: no editor rule is named \"" + *choice.rule + "\"; there are " + known);
    }
    traits = rule->traits;
  } else if (const auto match = window ? rules.Match(*window) : std::nullopt) {
    traits = match->rule->traits;
  }
  return 0;
}

std::string RuleJson(const std::optional<playback::RuleMatch>& match) {
  if (!match) return "null";
  const playback::EditorRule& rule = *match->rule;
  std::string out = "{\"name\": " + Json(rule.name) + ", \"builtIn\": " + (rule.builtIn ? "true" : "false");
  if (rule.builtIn) return out + "}";
  std::string groups;
  for (const auto& [name, value] : match->groups) groups += (groups.empty() ? "" : ", ") + Json(name) + ": " + Json(value);
  const playback::EditorDocument d = playback::DocumentOf(match->groups);
  const std::pair<const char*, const std::string*> values[] = {
      {"AppName", &d.AppName},   {"AppFile", &d.AppFile},   {"SrceName", &d.SrceName},
      {"SrcePath", &d.SrcePath}, {"SrceFile", &d.SrceFile}, {"SrceExt", &d.SrceExt}};
  std::string document;
  for (const auto& [name, value] : values) document += (document.empty() ? "" : ", ") + Json(name) + ": " + Json(*value);
  return out + ", \"groups\": {" + groups + "}, \"document\": {" + document + "}}";
}

}  // namespace kwimp::cli
