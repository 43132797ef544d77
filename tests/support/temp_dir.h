#pragma once
// A fresh directory for one test, removed afterwards; also the profile directory while it lives.
#include <filesystem>
#include <string>

namespace kwimp::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 name of a file in it.
  std::string File(const std::string& name) const;
  // Makes this directory the profile directory ($KWIMP_PROFILE_DIR) until destruction.
  void UseAsProfileDirectory();

  static std::string Read(const std::string& file);
  static void Write(const std::string& file, const std::string& content);

 private:
  std::filesystem::path path_;
  bool profile_ = false;
};

}  // namespace kwimp::testing
