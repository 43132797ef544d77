// kwimp-cli keys: the key table of a data directory, from a key-code source file.
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "playback/keys/key_import.h"
#include "store/errors.h"
#include "store/library_swap.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

constexpr const char* kUsage =
    "usage: kwimp-cli keys import KEYCODES_FILE DATA_DIR\n"
    "import  fills DATA_DIR's KEYSTROKE file, when it is empty, from a keycodes.clw source\n";

int Fail(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli keys: %s\n", why.c_str());
  return 1;
}

int Import(const std::string& source, const std::string& dataDir) {
  std::string error;
  const auto parsed = stroke::ReadKeyCodeFile(source, error);
  if (!parsed) return Fail(error);
  for (const auto& e : parsed->errors) std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line, e.message.c_str());
  // Not under a running program or a build: they hold the directory's lock.
  const auto lock = store::LockDataDirectory(dataDir, directory_lock::Mode::kExclusive, "a key import");
  if (!lock.lock) return Fail(lock.why);
  store::Store store(dataDir);
  if (store.OpenFile(store::File::KeyStroke) == store::kFileNotFound && store.CreateFile(store::File::KeyStroke) != 0)
    return Fail(store.Error());
  if (!store.IsOpen(store::File::KeyStroke) && store.OpenFile(store::File::KeyStroke) != store::kNoError)
    return Fail(store.Error());
  if (store.RecordCount(store::File::KeyStroke) > 0) {
    std::printf("%s already holds its keys\n", store.FileName(store::File::KeyStroke).c_str());
    return 0;
  }
  if (playback::AppendKeyStrokes(store, parsed->keys) != store::kNoError) return Fail(store.Error());
  std::printf("%zu keys\n", parsed->keys.size());
  return 0;
}

int Run(const Arguments& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 3 || args[0] != "import") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return Import(args[1], args[2]);
}

const bool registered = RegisterVerb({"keys", "keys import KEYCODES_FILE DATA_DIR", Run});

}  // namespace
}  // namespace kwimp::cli
