// GETINI on a file that is no profile file, which only POSIX systems make.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "playback/expr/evaluator.h"
#include "tests/support/temp_dir.h"

namespace kwimp::expr {
namespace {

// A FIFO is no profile file: the read neither blocks nor waits for a writer.
TEST(GetIniOnAFifo, GivesTheDefaultAtOnce) {
  testing::TempDir dir;
  dir.UseAsProfileDirectory();
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  Evaluator evaluator;
  const Result r = evaluator.Evaluate("GETINI('a','b','d','" + dir.File("fifo") + "')");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.value, "d");
}

}  // namespace
}  // namespace kwimp::expr
