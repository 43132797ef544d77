// The probe for a running IDE opens the "ClarionWin" conversation: it finds the stand-in IDE's
// service while it runs, none when it is told not to offer one, and none after it has ended.
#include "platform/conversation.h"
#include "tests/win32/e2e/stand_in_fixture.h"

namespace kwimp::testing {
namespace {

constexpr char kIdeService[] = "ClarionWin";

using IdeProbe = StandInTest;

TEST_F(IdeProbe, FindsTheServiceOnlyWhileTheIdeOffersIt) {
  ASSERT_FALSE(conversation::IsOffered(kIdeService)) << "another IDE offers the service already";
  {
    auto quiet = Start({"--no-service"});
    EXPECT_FALSE(conversation::IsOffered(kIdeService));
  }
  auto ide = Start({});
  EXPECT_TRUE(conversation::IsOffered(kIdeService));
  ASSERT_EQ(ide->Close(), 0);
  EXPECT_FALSE(conversation::IsOffered(kIdeService));
}

}  // namespace
}  // namespace kwimp::testing
