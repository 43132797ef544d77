// kwimp-cli scan where the X11 desktop has no display to open.
#include <gtest/gtest.h>

#include "tests/cli/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

using kwimp::testing::CliRun;
using kwimp::testing::RunCli;
using kwimp::testing::TempDir;

TEST(ScanLive, WithoutDisplayFailsInOneLine) {
  TempDir dir;
  const CliRun run = RunCli(dir, {"scan"}, {"DISPLAY"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kwimp-cli scan: nothing to scan: no X display (DISPLAY is not set)\n");
}

}  // namespace
