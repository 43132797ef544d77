// The locale layouts follow the environment's locale; the test machine has the classic one,
// whose formats are known.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/environment.h"
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

class ClassicLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = environment::Get("LC_ALL");
    environment::Set("LC_ALL", "C");
  }
  void TearDown() override {
    if (saved_) {
      environment::Set("LC_ALL", *saved_);
    } else {
      environment::Unset("LC_ALL");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(ClassicLocale, DateLayoutsUseTheLocaleFormats) {
  EXPECT_EQ(Format("72402", "@D17"), "03/22/99");
  EXPECT_EQ(Format("72402", "@D18"), "Monday, March 22, 1999");
  EXPECT_EQ(Format("76524", "@D18"), "Sunday, July 4, 2010");
  EXPECT_EQ(Format("0", "@D17"), "");
  EXPECT_EQ(Format("0", "@D18B"), "");
}

TEST_F(ClassicLocale, TimeLayoutsUseTheLocaleFormats) {
  EXPECT_EQ(Format("4095301", "@T8"), "11:22:33");
  EXPECT_EQ(Format("6300001", "@T7"), "17:30");
  EXPECT_EQ(Format("0", "@T7"), "");
}

TEST_F(ClassicLocale, LocaleLayoutsReadBack) {
  EXPECT_EQ(Deformat("03/22/1999", "@D17"), "72402");
  EXPECT_EQ(Deformat("Monday, March 22, 1999", "@D18"), "72402");
  EXPECT_EQ(Deformat(*Format("58015", "@D18"), "@D18"), "58015");
  EXPECT_EQ(Deformat("11:22:33", "@T8"), "4095301");
  EXPECT_EQ(Deformat("17:30", "@T7"), "6300001");
}

TEST(UnknownLocale, FallsBackToTheClassicFormats) {
  const auto saved = environment::Get("LC_ALL");
  environment::Set("LC_ALL", "xx_NOWHERE.UTF-8");
  const auto shown = Format("72402", "@D17");
  if (saved) {
    environment::Set("LC_ALL", *saved);
  } else {
    environment::Unset("LC_ALL");
  }
  EXPECT_EQ(shown, "03/22/99");
}

}  // namespace
}  // namespace kwimp::pictures
