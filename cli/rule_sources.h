#pragma once
// Where scan and type take the user's editor rules from: a data directory's Editor file, or a
// library text (.kwl) with [editor] records, to try rules before they are built.
#include <optional>
#include <string>

#include "playback/tracking/editor_rules.h"

namespace kwimp::cli {

struct RuleSources {
  std::optional<std::string> dataDir;      // its EDITOR.TPS; a directory without one has no rules
  std::optional<std::string> editorsFile;  // instead of dataDir's, when given
};

// Adds the rules after the built-in ones; "" or why they cannot be had, naming the file (and the
// line, for a rule of a .kwl that cannot be used).
std::string LoadRules(const RuleSources& sources, playback::EditorRules& rules);

// The rule as JSON: {"name": ..., "builtIn": ...}, for a user rule with its groups and the
// document values they give; null for none.
std::string RuleJson(const std::optional<playback::RuleMatch>& match);

}  // namespace kwimp::cli
