#include "store/record_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/fake_pass.h"
#include "tests/support/pass_ticker.h"

namespace kwimp::store {
namespace {

TEST(PassDriver, ATickHandlesRecordsWhileTheirSizesAddUpToUnderAThousandBytes) {
  struct Case {
    int size, perTick;
  } cases[] = {{64, 16}, {2060, 1}, {1000, 1}, {999, 2}, {500, 2}, {499, 3}, {1, 1000}};
  for (const Case& c : cases) {
    FakePass pass(5000, c.size);
    PassDriver driver(pass);
    ASSERT_TRUE(driver.Opened());
    EXPECT_TRUE(driver.Tick());
    EXPECT_EQ(driver.HandledInLastTick(), c.perTick) << c.size << " bytes a record";
  }
}

TEST(PassDriver, ThePercentageLineCountsUpRightAlignedAndEndsCompleted) {
  FakePass pass(4, 2060);
  PassDriver driver(pass);
  EXPECT_EQ(driver.PercentLine(), "0% Completed");
  ASSERT_TRUE(driver.Opened());
  std::vector<std::string> lines;
  while (driver.Tick()) lines.push_back(driver.PercentLine());
  EXPECT_EQ(lines, (std::vector<std::string>{" 25% Completed", " 50% Completed", " 75% Completed"}));
  EXPECT_EQ(driver.PercentLine(), "Process Completed");
  EXPECT_TRUE(driver.Completed());
  EXPECT_EQ(driver.HandledInLastTick(), 1) << "the last record is handled in the last tick";
}

TEST(PassDriver, ThePercentageStopsAtAHundred) {
  FakePass pass(5, 2060, 3000);
  PassDriver driver(pass);
  ASSERT_TRUE(driver.Opened());
  driver.Tick();
  EXPECT_EQ(driver.PercentLine(), " 68% Completed");
  driver.Tick();
  EXPECT_EQ(driver.PercentLine(), "100% Completed");
  EXPECT_EQ(driver.Percent(), 100);
}

TEST(PassDriver, APassWithoutRecordsEndsWhenTheWindowOpens) {
  FakePass pass(0, 64);
  PassDriver driver(pass);
  EXPECT_FALSE(driver.Opened());
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(pass.log, (std::vector<std::string>{"start"}));
}

TEST(PassDriver, ARecordThatEndsThePassEndsItAsCompletedWithinItsTick) {
  FakePass pass(100, 64);
  pass.stopAt = 3;
  PassDriver driver(pass);
  ASSERT_TRUE(driver.Opened());
  EXPECT_FALSE(driver.Tick());
  EXPECT_EQ(driver.HandledInLastTick(), 4);
  EXPECT_TRUE(driver.Completed());
  EXPECT_EQ(driver.PercentLine(), "Process Completed");
}

TEST(RunPass, FastReadingIsOnForThePassAndOffAfterACancel) {
  FakePass pass(10, 2060);
  testing::PassTicker ticker;
  ticker.cancelBeforeTick = 2;
  EXPECT_EQ(RunPass(pass, ticker.Runner(), "Resetting Window Positions"), 2);
  EXPECT_EQ(pass.log, (std::vector<std::string>{"QUICKSCAN=on", "start", "handle 0", "handle 1", "QUICKSCAN=off"}));
  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"Resetting Window Positions"}));
}

}  // namespace
}  // namespace kwimp::store
