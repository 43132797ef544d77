#pragma once
// Where scan and type take the user's editor rules from: a data directory's Editor file, or a
// library text (.kwl) with [editor] records, to try rules before they are built.
#include <optional>
#include <string>

#include "cli/stroke_run.h"
#include "playback/tracking/editor_rules.h"

namespace kwimp::cli {

struct RuleSources {
  std::optional<std::string> dataDir;      // its EDITOR.TPS; a directory without one has no rules
  std::optional<std::string> editorsFile;  // instead of dataDir's, when given
};

// Adds the rules after the built-in ones; "" or why they cannot be had, naming the file (and the
// line, for a rule of a .kwl that cannot be used).
std::string LoadRules(const RuleSources& sources, playback::EditorRules& rules);

// --rule NAME and --editors FILE, as the verbs that type take them.
struct RuleChoice {
  std::optional<std::string> rule;
  std::optional<std::string> editorsFile;
};
ExtraOptions RuleOptions(RuleChoice& choice);

// The traits of the rule --rule names, else of the rule that matches `window` (when given), else
// the IDE's; the user's rules are those of --editors or of `dataDir`. 0, or the exit code after
// a message: an unknown rule name is a usage error, rules that cannot be used exit 1.
int ChooseTraits(const RuleChoice& choice, const std::optional<std::string>& dataDir,
                 const playback::WindowFacts* window, playback::EditorTraits& traits);

// The rule as JSON: {"name": ..., "builtIn": ...}, for a user rule with its groups and the
// document values they give; null for none.
std::string RuleJson(const std::optional<playback::RuleMatch>& match);

}  // namespace kwimp::cli
