// kwimp-cli keys: the key table of a data directory, from a key-code source file.
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "platform/file_name.h"
#include "playback/keys/key_import.h"
#include "store/errors.h"
#include "store/library_swap.h"
#include "store/store.h"

namespace kwimp::cli {
namespace {

constexpr const char* kUsage =
    "usage: kwimp-cli keys import [--force] KEYCODES_FILE DATA_DIR\n"
    "import  fills DATA_DIR's KEYSTROKE file from a keycodes.clw source; each name cut to 20\n"
    "        characters, each key left out (its name taken by an earlier line) and each further\n"
    "        name of a code (kept: every name finds its code) is named\n"
    "--force replaces the keys the file holds, in one transaction: a failure keeps them\n";

int Fail(const std::string& why) {
  std::fprintf(stderr, "kwimp-cli keys: %s\n", why.c_str());
  return 1;
}

int Import(const std::string& source, const std::string& dataDir, bool force) {
  std::string error;
  const auto parsed = stroke::ReadKeyCodeFile(source, error);
  if (!parsed) return Fail(error);
  if (!playback::HasKeyLine(*parsed))
    return Fail(source + " holds no key line (NAME EQUATE(code)): nothing imported");
  // Not under a running program or a build: they hold the directory's lock.
  const auto lock = store::LockDataDirectory(files::PathOf(dataDir), directory_lock::Mode::kExclusive, "a key import");
  if (!lock.lock) return Fail(lock.why);
  store::Store store(files::PathOf(dataDir));
  if (store.OpenFile(store::File::KeyStroke) == store::kFileNotFound && store.CreateFile(store::File::KeyStroke) != 0)
    return Fail(playback::KeyStrokeFailure(store, "cannot open"));
  if (!store.IsOpen(store::File::KeyStroke) && store.OpenFile(store::File::KeyStroke) != store::kNoError)
    return Fail(playback::KeyStrokeFailure(store, "cannot open"));
  if (const auto held = store.RecordCount(store::File::KeyStroke); held > 0 && !force)
    return Fail(files::Utf8Name(store.PathOf(store::File::KeyStroke)) + " already holds " + std::to_string(held) +
                " keys: nothing imported (--force replaces them)");
  const playback::KeyImport result = playback::ImportKeyStrokes(store, *parsed, force);
  if (!result.error.empty()) return Fail(result.error + ": nothing imported");
  for (const auto& note : result.notes) std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), note.line, note.text.c_str());
  if (result.leftOut == 0)
    std::printf("%zu keys\n", result.stored);
  else
    std::printf("%zu keys, %zu left out\n", result.stored, result.leftOut);
  return 0;
}

int Run(const Arguments& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Arguments words;
  bool force = false;
  for (const auto& a : args) {
    if (a == "--force")
      force = true;
    else
      words.push_back(a);
  }
  if (words.size() != 3 || words[0] != "import" || words[1].starts_with("--") || words[2].starts_with("--")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return Import(words[1], words[2], force);
}

const bool registered = RegisterVerb({"keys", "keys import [--force] KEYCODES_FILE DATA_DIR", Run});

}  // namespace
}  // namespace kwimp::cli
