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

bool IsWordCharacter(char32_t c) { return IsLetter(c) || IsDigit(c); }
bool IsCapital(char32_t c) { return FoldForSearch(c) != c; }

bool BeginsWord(char32_t previous, char32_t c) {
  if (!IsWordCharacter(previous) || !IsWordCharacter(c)) return true;
  if (IsDigit(previous) != IsDigit(c)) return true;
  return !IsCapital(previous) && IsCapital(c);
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
  char32_t previous = U' ';
  bool segmentPending = isPath;  // the first non-blank character of a segment is still to come
  bool first = true;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = text::NextCodePoint(s, i).value_or(kReplacement);
    std::uint8_t mark = (first || BeginsWord(previous, c)) ? kWordStart : 0;
    if (isPath && c == U'/') {
      mark |= kWordStart | kSegmentStart;
      segmentPending = true;
    } else if (segmentPending && c != U' ') {
      mark |= kWordStart | kSegmentStart;
      segmentPending = false;
    }
    text::AppendUtf8(folded, FoldForSearch(c));
    marks.push_back(mark);
    marks.resize(folded.size(), 0);  // the marks sit on a character's first byte only
    previous = c;
    first = false;
  }
}

}  // namespace kwimp::mainwin
