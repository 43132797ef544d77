#include "mainwin/search_text.h"

#include "platform/text.h"

namespace kwimp::mainwin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Latin Extended-A pairs its cases on neighbouring code points; which of the two is the capital
// changes twice in the block.
char32_t FoldLatinExtendedA(char32_t c) {
  if (c == 0x130 || c == 0x131) return U'i';  // dotted capital I, dotless small i
  if (c == 0x178) return 0xFF;                // Y with diaeresis: its small form is Latin-1
  if (c == 0x17F) return U's';                // long s
  if (c == 0x138 || c == 0x149) return c;     // kra, n preceded by apostrophe: no capital
  const bool capitalIsOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  return capitalIsOdd ? ((c & 1) ? c + 1 : c) : (c | 1);
}

char32_t FoldGreek(char32_t c) {
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c == 0x3C2) return 0x3C3;  // final sigma is a sigma
  return c;
}

char32_t FoldCyrillic(char32_t c) {
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Rough but script-neutral: punctuation and symbols of the blocks a macro name may carry are no
// letters; every other character beyond ASCII is.
bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xFF01 && c <= 0xFF0F) return false;
  return c != kReplacement;
}

// What decides whether a word begins at a character.
struct CharClass {
  bool wordCharacter = false;
  bool digit = false;
  bool capital = false;
};

CharClass Classify(char32_t c, char32_t foldedC) {
  return {IsLetter(c) || IsDigit(c), IsDigit(c), foldedC != c};
}

bool BeginsWord(const CharClass& previous, const CharClass& c) {
  if (!previous.wordCharacter || !c.wordCharacter) return true;
  if (previous.digit != c.digit) return true;
  return !previous.capital && c.capital;
}

}  // namespace

char32_t FoldForSearch(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F) return FoldLatinExtendedA(c);
  if (c >= 0x386 && c <= 0x3C2) return FoldGreek(c);
  if (c >= 0x400 && c <= 0x42F) return FoldCyrillic(c);
  return c;
}

std::string FoldForSearch(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) text::AppendUtf8(out, FoldForSearch(text::NextCodePoint(s, i).value_or(kReplacement)));
  return out;
}

void AppendSearchText(std::string_view s, bool isPath, std::string& folded, std::vector<std::uint8_t>& marks) {
  folded.reserve(folded.size() + s.size());
  marks.reserve(marks.size() + s.size());
  CharClass previous;
  bool segmentPending = isPath;  // the first non-blank character of a segment is still to come
  bool first = true;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const char32_t c = lead < 0x80 ? s[i++] : text::NextCodePoint(s, i).value_or(kReplacement);
    const char32_t f = FoldForSearch(c);
    const CharClass cls = Classify(c, f);
    std::uint8_t mark = (first || BeginsWord(previous, cls)) ? kWordStart : 0;
    if (isPath && c == U'/') {
      mark |= kWordStart | kSegmentStart;
      segmentPending = true;
    } else if (segmentPending && c != U' ') {
      mark |= kWordStart | kSegmentStart;
      segmentPending = false;
    }
    if (f < 0x80) {
      folded += static_cast<char>(f);
      marks.push_back(mark);
    } else {
      text::AppendUtf8(folded, f);
      marks.push_back(mark);
      marks.resize(folded.size(), 0);  // the marks sit on a character's first byte only
    }
    previous = cls;
    first = false;
  }
}

}  // namespace kwimp::mainwin
