// kwimp-cli library check and build on what only POSIX systems have under a file name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/cli/library_input_case.h"

namespace {

namespace fs = std::filesystem;
using kwimp::testing::library_input::InputCase;
using kwimp::testing::library_input::LibraryInputTest;

INSTANTIATE_TEST_SUITE_P(
    PosixFiles, LibraryInputTest,
    ::testing::Values(
        InputCase{"Fifo", [](const fs::path& s) { ASSERT_EQ(mkfifo((s / "macros/a.kwl").c_str(), 0600), 0); }, 1,
                  "a.kwl: is not a regular file (a FIFO)"},
        InputCase{"LinkToDevZero", [](const fs::path& s) { fs::create_symlink("/dev/zero", s / "macros/a.kwl"); }, 1,
                  "a.kwl: is not a regular file (a device)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
