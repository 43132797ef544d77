#include "platform/text.h"

#include <gtest/gtest.h>

namespace kwimp::text {
namespace {

TEST(Text, CutCountsCharactersAndNeverSplitsOne) {
  EXPECT_EQ(Cut("abcdef", 3), "abc");
  EXPECT_EQ(Cut("äöü", 2), "äö");
  EXPECT_EQ(Cut("ab", 5), "ab");
  EXPECT_EQ(CharCount("äb\xff"), 3u);  // a stray byte is one character
  EXPECT_EQ(Cut("\xe2\x82", 1), "\xe2");
  EXPECT_EQ(Fit("  ab  cd  ", 6), "  ab");
}

TEST(Text, ComparisonsIgnoreTrailingBlanksAndFoldLatin1) {
  EXPECT_TRUE(Equal("abc  ", "abc"));
  EXPECT_FALSE(Equal(" abc", "abc"));
  EXPECT_TRUE(EqualNoCase("Ärger Über", "äRGER üBER  "));
  EXPECT_EQ(Upper("straße ÿ ÷"), "STRAßE ÿ ÷");  // ß, ÿ and ÷ have no Latin-1 upper case
  EXPECT_EQ(Lower("ÀÉ×"), "àé×");
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
}

}  // namespace
}  // namespace kwimp::text
