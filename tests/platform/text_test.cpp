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

// Each pair both ways round, so that a result with the wrong sign for the longer text shows.
TEST(Text, PaddedOrderTreatsTheShorterTextAsBlankPadded) {
  const struct {
    std::string a, b;
    int order;
  } cases[] = {
      {"abc", "abc   ", 0},       {"", "   ", 0},           {"", "", 0},
      {"abc", "abd", -1},         {"ab", "abc", -1},       {"ab", "ab!", -1},  // '!' is above the blank
      {"ab", "ab\t", 1},          {"ab", "ab  \x01", 1},   // tab and 1 are below it
      {"A/x", "A x", 1},          {"A", "A/x", -1},        {"\xc3\xa4", "z", 1},  // bytes unsigned
      {"abc  x", "abc", 1},       {"Group 1", "Group 10", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComparePadded(c.a, c.b), c.order) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(ComparePadded(c.b, c.a), -c.order) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
  std::string s = "äöü";
  CutInPlace(s, 2);
  EXPECT_EQ(s, "äö");
}

TEST(Text, PrintableEscapesControlsAndBadBytesAndCutsByCharacters) {
  const struct {
    std::string in;
    std::size_t max;
    std::string out;
  } cases[] = {
      {"plain \xC3\xA4 text", 80, "plain \xC3\xA4 text"},
      {"a\tb\x1B[2Jc\x7F", 80, "a\\tb\\x1B[2Jc\\x7F"},
      {std::string("nul\0end", 7), 80, "nul\\x00end"},
      {"caf\xE9!", 80, "caf\\xE9!"},
      {"c1\xC2\x9B" "31m", 80, "c1\\xC2\\x9B31m"},  // CSI as a C1 control
      {"\xC3\xA4\xC3\xA4\xC3\xA4", 2, "\xC3\xA4\xC3\xA4..."},
      {"abc", 3, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in, c.max), c.out) << c.in;
}

// Counting, cutting and trimming take eight bytes at a time where they can; the cases sit on
// both sides of those eight-byte steps and of a character that straddles one.
TEST(Text, WordAtATimePathsAgreeWithCharacterByCharacter) {
  struct Case {
    std::string text;
    std::size_t chars;
    std::size_t cutWidth;
    std::string cut;
    std::string trimmed;
  };
  const Case cases[] = {
      {"abcdefghä", 9, 8, "abcdefgh", "abcdefghä"},
      {"abcdefgä", 8, 8, "abcdefgä", "abcdefgä"},
      {std::string(16, 'x') + "\xff", 17, 16, std::string(16, 'x'), std::string(16, 'x') + "\xff"},
      {"ääääääää", 8, 4, "ääää", "ääääääää"},
      {"äö", 2, 4, "äö", "äö"},
      {"a" + std::string(16, ' '), 17, 3, "a  ", "a"},
      {std::string(8, ' '), 8, 8, std::string(8, ' '), ""},
      {"a" + std::string(7, ' '), 8, 1, "a", "a"},
      {"x" + std::string(8, ' ') + "y" + std::string(9, ' '), 19, 10, "x" + std::string(8, ' ') + "y",
       "x" + std::string(8, ' ') + "y"},
      {"a\t" + std::string(8, ' '), 10, 2, "a\t", "a\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CharCount(c.text), c.chars);
    EXPECT_EQ(Cut(c.text, c.cutWidth), c.cut);
    EXPECT_EQ(TrimRight(c.text), c.trimmed);
  }
}

}  // namespace
}  // namespace kwimp::text
