// The locale layouts follow the environment's locale; the test machine has the classic one,
// whose formats are known.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

class ClassicLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LC_ALL");
    saved_ = old ? old : "";
    hadValue_ = old != nullptr;
    setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    if (hadValue_) {
      setenv("LC_ALL", saved_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::string saved_;
  bool hadValue_ = false;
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
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  const auto shown = Format("72402", "@D17");
  if (old) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  EXPECT_EQ(shown, "03/22/99");
}

}  // namespace
}  // namespace kwimp::pictures
