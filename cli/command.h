#pragma once
// kwimp-cli verbs. Each verb's source file registers itself, so verbs live in files of their own.
#include <string>
#include <vector>

namespace kwimp::cli {

using Arguments = std::vector<std::string>;  // the words after the verb, byte for byte
using Handler = int (*)(const Arguments& args);

struct Verb {
  const char* name;
  const char* usage;  // one line, shown by "kwimp-cli help"
  Handler run;
};

// Called from a static object in each verb's file.
bool RegisterVerb(Verb verb);

}  // namespace kwimp::cli
