// kwimp-cli library: the supplied macro library between its text form and the record files.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/library_lint.h"
#include "platform/file_name.h"
#include "playback/stroke/keycode_source.h"
#include "store/library_files.h"

namespace kwimp::cli {
namespace {

constexpr const char* kUsage =
    "usage: kwimp-cli library build SRC_DIR DATA_DIR [--force]\n"
    "       kwimp-cli library export DATA_DIR OUT_DIR [--force]\n"
    "       kwimp-cli library check SRC_DIR [--keycodes FILE] [--strict]\n"
    "build   makes kind.tps, macro2.TPS, MACROKIND.TPS, EDITOR.TPS and an empty KEYSTROKE.TPS\n"
    "        in DATA_DIR from SRC_DIR/kinds.kwl, SRC_DIR/macros/*.kwl and SRC_DIR/editors.kwl\n"
    "        (without it, EDITOR.TPS holds no rules)\n"
    "export  writes a data directory's kinds, macros, links and editor rules as .kwl files\n"
    "        into OUT_DIR\n"
    "check   reads and checks SRC_DIR: fields, widths, unique identifiers and names, links,\n"
    "        editor rules' patterns (they compile; the title pattern has a group doc),\n"
    "        and warns of stroke tokens that would not play as meant: unclosed braces,\n"
    "        expressions that do not compile, {WAIT:x} that is no pause, and with\n"
    "        --keycodes FILE (a keycodes.clw) unknown key names and repeat counts\n"
    "--strict makes check's warnings errors (exit 1)\n"
    "--force replaces existing files\n";

int UsageError(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli library: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// The source read and checked whole, editor rules included; false after the errors are shown.
bool ReadSource(const std::string& dir, store::Library& library) {
  const auto errors = store::ReadLibrarySource(files::PathOf(dir), library);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  if (!errors.empty()) return false;
  const auto ruleErrors = EditorRuleErrors(library);
  for (const auto& e : ruleErrors) std::fprintf(stderr, "%s\n", e.c_str());
  return ruleErrors.empty();
}

void Report(const std::vector<std::string>& problems) {
  for (const auto& p : problems) std::fprintf(stderr, "warning: %s\n", p.c_str());
}

struct LintOptions {
  bool strict = false;
  std::optional<std::string> keycodes;
};

// Prints the stroke warnings; non-zero when they count as errors or the key table is unreadable.
int Lint(const store::Library& library, const LintOptions& options) {
  std::optional<stroke::KeyCodeTable> keys;
  if (options.keycodes) {
    std::string error;
    const auto source = stroke::ReadKeyCodeFile(*options.keycodes, error);
    if (!source) return std::fprintf(stderr, "kwimp-cli library check: --keycodes: %s\n", error.c_str()), 2;
    keys.emplace(source->keys);
  }
  const auto warnings = LintLibrary(library, keys ? &*keys : nullptr);
  for (const auto& w : warnings)
    std::fprintf(stderr, "%s: %s: %s\n", w.where.c_str(), options.strict ? "error" : "warning", w.text.c_str());
  if (warnings.empty() || !options.strict) return 0;
  std::fprintf(stderr, "kwimp-cli library check: %zu stroke warnings, which --strict makes errors\n", warnings.size());
  return 1;
}

std::size_t LinkCount(const store::Library& library) {
  std::size_t n = 0;
  for (const auto& m : library.macros) n += m.kinds.size();
  return n;
}

int Run(const Arguments& args) {
  std::vector<std::string> words;
  bool force = false;
  LintOptions lint;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h" || a == "help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--force") {
      force = true;
    } else if (a == "--strict") {
      lint.strict = true;
    } else if (a == "--keycodes") {
      if (i + 1 == args.size()) return UsageError("--keycodes needs a file");
      lint.keycodes = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("unknown option \"" + a + "\"");
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) return UsageError("which of build, export or check?");
  const std::string& what = words[0];
  const std::size_t wanted = what == "check" ? 2 : 3;
  if (what != "build" && what != "export" && what != "check") return UsageError("unknown command \"" + what + "\"");
  if (words.size() != wanted) return UsageError(what + " takes " + std::to_string(wanted - 1) + " directories");
  if (what != "check" && (lint.strict || lint.keycodes)) return UsageError("--strict and --keycodes go with check");

  store::Library library;
  std::vector<std::string> problems;
  if (what == "check" || what == "build") {
    if (!ReadSource(words[1], library)) return 1;
    if (what == "check")
      if (const int rc = Lint(library, lint)) return rc;
    if (what == "build") {
      const std::string error = store::BuildDataFiles(library, files::PathOf(words[2]), force);
      if (!error.empty()) return std::fprintf(stderr, "kwimp-cli library build: %s\n", error.c_str()), 1;
    }
  } else {
    std::string error = store::ReadDataFiles(files::PathOf(words[1]), library, problems);
    if (error.empty()) error = store::WriteLibrarySource(library, files::PathOf(words[2]), force, problems);
    Report(problems);
    if (!error.empty()) return std::fprintf(stderr, "kwimp-cli library export: %s\n", error.c_str()), 1;
  }
  // Libraries without editor rules say what they always said.
  const std::string rules = library.editors.empty() ? "" : ", " + std::to_string(library.editors.size()) + " editor rules";
  std::printf("%zu kinds, %zu macros, %zu links%s\n", library.kinds.size(), library.macros.size(), LinkCount(library),
              rules.c_str());
  return 0;
}

const bool registered = RegisterVerb({"library", "library build|export|check ... (library --help)", Run});

}  // namespace
}  // namespace kwimp::cli
