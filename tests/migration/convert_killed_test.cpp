// A conversion killed part-way (POSIX only: the child is a fork of this process).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/migration/convert_fixture.h"
#include "tests/support/child_process.h"

namespace kwimp::migration {
namespace {

using namespace std::chrono_literals;

// A process killed in the middle of a conversion, perhaps inside a transaction, leaves the old
// file and whole macros only; the next start converts the rest.
TEST_F(ConvertTest, AKilledConversionIsCompletedByTheNextStart) {
  constexpr int kOld = 300;
  AddOldMacros(kOld);
  kwimp::testing::Child child([&](kwimp::testing::Child& self) {
    store::Store mine(dir.path());
    fake::ScriptedMessageBox quiet;
    fake::RecordingSound silent;
    store::Session own(mine, quiet, [](int) {});
    kwimp::testing::PassTicker slow;
    slow.afterTick = [&](int tick) {
      if (tick == 20) self.Tell('H');
      if (tick > 20) std::this_thread::sleep_for(1ms);
    };
    Convert(own, quiet, silent, slow.Runner());
    return 0;
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Next(60s), 'H');
  kill(child.Pid(), SIGKILL);
  ASSERT_TRUE(child.Wait());

  EXPECT_TRUE(OldFileThere());
  const std::size_t before = Converted().size();  // each with its four links
  EXPECT_GE(before, 21u);
  EXPECT_LT(before, static_cast<std::size_t>(kOld)) << "the kill came too late to test anything";

  const ConversionCount next = Run();
  EXPECT_EQ(next.alreadyThere + next.converted, kOld);
  EXPECT_EQ(Converted().size(), static_cast<std::size_t>(kOld));
  EXPECT_EQ(LinkCount(), 4 * kOld);
  EXPECT_FALSE(OldFileThere());
  ExpectClosedWithMessage("Kwimp Conversion Complete");
}

}  // namespace
}  // namespace kwimp::migration
