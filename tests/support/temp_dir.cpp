#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/environment.h"
#include "platform/file_name.h"

namespace kwimp::testing {

// create_directory makes a new directory or reports that the name is taken, so a fresh random
// name is ours alone, as mkdtemp's would be.
TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate = base / ("kwimp-test-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
  }
  if (path_.empty()) std::abort();
}

std::string TempDir::File(const std::string& name) const { return files::Utf8Name(path_ / files::PathOf(name)); }

TempDir::~TempDir() {
  if (profile_) environment::Unset("KWIMP_PROFILE_DIR");
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::UseAsProfileDirectory() {
  environment::Set("KWIMP_PROFILE_DIR", files::Utf8Name(path_));
  profile_ = true;
}

std::string TempDir::Read(const std::string& file) {
  std::ifstream in(files::PathOf(file), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempDir::Write(const std::string& file, const std::string& content) {
  std::ofstream(files::PathOf(file), std::ios::binary) << content;
}

}  // namespace kwimp::testing
