// kwimp-cli play on an argument that is no UTF-8, which only POSIX command lines can carry.
#include <gtest/gtest.h>

#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DryRunBytes, AMalformedByteIsShownAsTheReplacementCharacter) {
  kwimp::testing::TempDir dir;
  const kwimp::testing::CliRun run = kwimp::testing::RunCli(dir, {"play", "a\xc3\xa4\xff" "b"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "{\"text\": \"a\xc3\xa4\\ufffdb\"}\n");
}

}  // namespace
