// kwimp-cli: the macro library and dry runs from the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/command.h"
#include "platform/arguments.h"

namespace kwimp::cli {
namespace {

std::vector<Verb>& Verbs() {
  static std::vector<Verb> verbs;
  return verbs;
}

int Usage(FILE* out) {
  std::fprintf(out, "usage: kwimp-cli VERB [ARGS]\n");
  auto verbs = Verbs();
  std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return std::strcmp(a.name, b.name) < 0; });
  for (const auto& v : verbs) std::fprintf(out, "  %s\n", v.usage);
  return out == stdout ? 0 : 2;
}

}  // namespace

bool RegisterVerb(Verb verb) {
  Verbs().push_back(verb);
  return true;
}

}  // namespace kwimp::cli

int main(int argc, char** argv) {
  using namespace kwimp::cli;
  const std::vector<std::string> words = kwimp::arguments::Utf8Arguments(argc, argv);
  if (words.empty()) return Usage(stderr);
  const std::string& verb = words.front();
  if (verb == "help" || verb == "--help") return Usage(stdout);
  for (const auto& v : Verbs()) {
    if (verb == v.name) return v.run(Arguments(words.begin() + 1, words.end()));
  }
  std::fprintf(stderr, "kwimp-cli: unknown verb \"%s\"\n", verb.c_str());
  return Usage(stderr);
}
