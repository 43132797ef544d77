// kwimp-cli library: the supplied macro library between its text form and the record files.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "store/library_files.h"

namespace kwimp::cli {
namespace {

constexpr const char* kUsage =
    "usage: kwimp-cli library build SRC_DIR DATA_DIR [--force]\n"
    "       kwimp-cli library export DATA_DIR OUT_DIR [--force]\n"
    "       kwimp-cli library check SRC_DIR\n"
    "build   makes kind.tps, macro2.TPS, MACROKIND.TPS and an empty KEYSTROKE.TPS in DATA_DIR\n"
    "        from SRC_DIR/kinds.kwl and SRC_DIR/macros/*.kwl\n"
    "export  writes a data directory's kinds, macros and links as .kwl files into OUT_DIR\n"
    "check   reads and checks SRC_DIR: fields, widths, unique identifiers and names, links\n"
    "--force replaces existing files\n";

int UsageError(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli library: %s\n%s", why.c_str(), kUsage);
  return 2;
}

bool ReadSource(const std::string& dir, store::Library& library) {
  const auto errors = store::ReadLibrarySource(dir, library);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  return errors.empty();
}

void Report(const std::vector<std::string>& problems) {
  for (const auto& p : problems) std::fprintf(stderr, "warning: %s\n", p.c_str());
}

std::size_t LinkCount(const store::Library& library) {
  std::size_t n = 0;
  for (const auto& m : library.macros) n += m.kinds.size();
  return n;
}

int Run(const Arguments& args) {
  std::vector<std::string> words;
  bool force = false;
  for (const auto& a : args) {
    if (a == "--help" || a == "-h" || a == "help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--force") {
      force = true;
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

  store::Library library;
  std::vector<std::string> problems;
  if (what == "check" || what == "build") {
    if (!ReadSource(words[1], library)) return 1;
    if (what == "build") {
      const std::string error = store::BuildDataFiles(library, words[2], force);
      if (!error.empty()) return std::fprintf(stderr, "kwimp-cli library build: %s\n", error.c_str()), 1;
    }
  } else {
    std::string error = store::ReadDataFiles(words[1], library, problems);
    if (error.empty()) error = store::WriteLibrarySource(library, words[2], force, problems);
    Report(problems);
    if (!error.empty()) return std::fprintf(stderr, "kwimp-cli library export: %s\n", error.c_str()), 1;
  }
  std::printf("%zu kinds, %zu macros, %zu links\n", library.kinds.size(), library.macros.size(), LinkCount(library));
  return 0;
}

const bool registered = RegisterVerb({"library", "library build|export|check ... (library --help)", Run});

}  // namespace
}  // namespace kwimp::cli
