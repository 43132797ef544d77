#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwimp::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kwimp-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  if (profile_) unsetenv("KWIMP_PROFILE_DIR");
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::UseAsProfileDirectory() {
  setenv("KWIMP_PROFILE_DIR", path_.c_str(), 1);
  profile_ = true;
}

std::string TempDir::Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempDir::Write(const std::string& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace kwimp::testing
