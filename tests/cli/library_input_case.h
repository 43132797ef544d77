#pragma once
// A case of kwimp-cli library check and build on a source directory that the case makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_name.h"
#include "tests/support/temp_dir.h"

namespace kwimp::testing::library_input {

// The program names files as the system writes them.
inline const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

inline std::string Macro(const std::string& eol) {
  return "[macro]" + eol + "id = 1" + eol + "name = Loop" + eol + "kinds = 2" + eol + "strokes <<<" + eol +
         "LOOP" + eol + "END" + eol + ">>>" + eol;
}

struct InputCase {
  const char* name;
  // Fills SRC (which holds kinds.kwl and an empty macros/) for the case.
  std::function<void(const std::filesystem::path& src)> make;
  int exit;
  std::string errHas;  // part of stderr; for exit 0 the summary on stdout instead
};

inline void Write(const std::filesystem::path& p, const std::string& text) { TempDir::Write(files::Utf8Name(p), text); }

class LibraryInputTest : public ::testing::TestWithParam<InputCase> {};

}  // namespace kwimp::testing::library_input
