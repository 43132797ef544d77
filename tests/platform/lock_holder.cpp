// Holds the data directory's lock for a test until its standard input ends:
// lock_holder DIRECTORY shared|exclusive HOLDER. Says "taken" or the refusal on standard output.
#include <cstdio>
#include <string>

#include "platform/directory_lock.h"
#include "platform/file_name.h"

int main(int argc, char** argv) {
  using namespace kwimp::directory_lock;
  if (argc != 4) return 2;
  const Mode mode = std::string(argv[2]) == "exclusive" ? Mode::kExclusive : Mode::kShared;
  const Result taken = TryTake(kwimp::files::PathOf(argv[1]), mode, argv[3]);
  std::printf("%s\n", taken.lock ? "taken" : taken.why.c_str());
  std::fflush(stdout);
  if (!taken.lock) return 1;
  while (std::getchar() != EOF) {
  }
  return 0;
}
