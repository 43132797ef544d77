// @P: digit positions '#' and '<' among literal characters; @K: key-in positions.
#include <vector>

#include "platform/text.h"
#include "playback/pictures/numbers.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"

namespace kwimp::pictures {
namespace {

bool IsDigitPosition(char c) { return c == '#' || c == '<'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of a UTF-8 text, one view each.
std::vector<std::string_view> Characters(std::string_view s) {
  // The views point into `s`, so its text must outlive them and any KeyInElement built from them.
  std::vector<std::string_view> out;
  while (!s.empty()) {
    // Taking at least one byte keeps the loop moving, and ensures that no view is empty, so
    // callers may read its first byte.
    const std::size_t n = std::max<std::size_t>(1, text::Cut(s, 1).size());
    out.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return out;
}

// One element of a key-in picture: an input position or a literal character.
struct KeyInElement {
  // With neither flag set the element is a literal; `literal` is empty for the other two kinds.
  bool input = false;
  bool stop = false;  // '|': the output may end here
  std::string_view literal;
};

// The elements of a key-in picture; `blank` tells whether it ends in B.
std::optional<std::vector<KeyInElement>> ParseKeyIn(char letter, std::string_view body,
                                                    bool& blank) {
  const auto pattern = DelimitedBody(letter, body, blank);
  if (!pattern) return std::nullopt;
  std::vector<KeyInElement> elements;
  const std::vector<std::string_view> chars = Characters(*pattern);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string_view c = chars[i];
    if (c == "\\") {
      // The character after a backslash is a literal even when it is '#', '|' or another
      // backslash. A backslash at the end has nothing to quote, so the picture is rejected.
      if (++i == chars.size()) return std::nullopt;
      elements.push_back({false, false, chars[i]});
    } else if (c == "|") {
      elements.push_back({false, true, {}});
    } else {
      // The input characters are treated alike: which one was written is not kept, and the value's
      // characters are not checked against it.
      const bool input =
          c.size() == 1 && std::string_view("@#<?^_").find(c[0]) != std::string_view::npos;
      elements.push_back({input, false, input ? std::string_view() : c});
    }
  }
  return elements;
}

// Counts characters, not bytes. A stop mark prints nothing and so has no width.
std::size_t KeyInWidth(const std::vector<KeyInElement>& elements) {
  std::size_t width = 0;
  for (const KeyInElement& e : elements) width += e.stop ? 0 : 1;
  return width;
}

// An empty text, "0" and "0.00" count as zero; a lone "." does not, because at least one '0' is
// needed, and neither does "-0".
bool IsZeroText(std::string_view value) {
  value = text::Trim(value);
  return value.find_first_not_of("0.") == std::string_view::npos &&
         (value.empty() || value.find('0') != std::string_view::npos);
}

}  // namespace

std::optional<std::string> FormatPattern(double value, char letter, std::string_view body) {
  bool blank = false;
  const auto pattern = DelimitedBody(letter, body, blank);
  if (!pattern) return std::nullopt;
  // Only the digits before the point are printed; the sign and the fraction are dropped.
  const std::string integer = IntegerDigits(ToDecimal(value));
  // The test looks at the whole part, so 0.7 also gives blanks when the picture ends in B.
  if (blank && integer == "0") return Blanks(text::CharCount(*pattern));
  std::size_t positions = 0;
  for (char c : *pattern) positions += IsDigitPosition(c) ? 1 : 0;
  // Makes exactly one digit per position, so `next` below cannot run past the end. With "##-##",
  // 12345 keeps its last four digits and prints "23-45", and 7 is padded to "00-07".
  std::string digits = integer.size() >= positions
                           ? integer.substr(integer.size() - positions)
                           : std::string(positions - integer.size(), '0') + integer;
  std::string out;
  std::size_t next = 0;
  bool blanking = false;  // the run of digit positions so far printed only blanks
  bool inRun = false;
  // Going byte by byte is enough here: no byte of a multi-byte UTF-8 character equals '#' or '<',
  // so literals are copied whole.
  for (char c : *pattern) {
    if (!IsDigitPosition(c)) {
      out.push_back(c);
      inRun = false;
      continue;
    }
    if (!inRun) blanking = true;
    inRun = true;
    const char digit = digits[next++];
    // A '<' prints a blank only while its run has had nothing but zeros at '<' positions. With
    // "<#:##" and 507 the digits are "0507" and the result is " 5:07"; the zero after the colon
    // stays because its position is a '#'.
    blanking = blanking && c == '<' && digit == '0';
    out.push_back(blanking ? ' ' : digit);
  }
  return out;
}

std::optional<std::string> DeformatPattern(std::string_view text, char letter,
                                           std::string_view body) {
  bool blank = false;
  const auto pattern = DelimitedBody(letter, body, blank);
  if (!pattern) return std::nullopt;
  // Picture and text are paired by character, so a multi-byte literal does not shift the positions
  // after it.
  const std::vector<std::string_view> picture = Characters(*pattern), typed = Characters(text);
  std::string digits;
  // Only digits under digit positions are kept. Blanks left by '<' are skipped, and a text shorter
  // than the picture simply ends the loop.
  for (std::size_t i = 0; i < picture.size() && i < typed.size(); ++i)
    if (picture[i].size() == 1 && IsDigitPosition(picture[i][0]) && IsDigit(typed[i][0]))
      digits.push_back(typed[i][0]);
  // Takes off the zeros that FormatPattern padded with, so " 5:07" in "<#:##" gives "507". No
  // digits, or only zeros, give "0".
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

std::optional<std::string> FormatKeyIn(std::string_view value, char letter,
                                       std::string_view body) {
  bool blank = false;
  const auto elements = ParseKeyIn(letter, body, blank);
  if (!elements) return std::nullopt;
  if (blank && IsZeroText(value)) return Blanks(KeyInWidth(*elements));
  const std::vector<std::string_view> chars = Characters(value);
  std::size_t next = 0;
  std::string out;
  for (const KeyInElement& e : *elements) {
    if (e.stop) {
      // The output ends at a '|' once the value is used up; otherwise the mark has no effect. With
      // "##|-##", "12" gives "12", "1234" gives "12-34" and "123" gives "12-3 ". Characters beyond
      // the last input position are dropped.
      if (next >= chars.size()) break;
    } else if (e.input) {
      out += next < chars.size() ? chars[next++] : std::string_view(" ");
    } else {
      out += e.literal;
    }
  }
  return out;
}

std::optional<std::string> DeformatKeyIn(std::string_view text, char letter,
                                         std::string_view body) {
  bool blank = false;
  const auto elements = ParseKeyIn(letter, body, blank);
  if (!elements) return std::nullopt;
  const std::vector<std::string_view> typed = Characters(text);
  std::string out;
  std::size_t next = 0;
  for (const KeyInElement& e : *elements) {
    // A stop mark takes no character of the text, so it must not advance `next`.
    if (e.stop) continue;
    if (next >= typed.size()) break;
    // Literals are skipped by position without being compared, so "12-34" in "##-##" gives "1234".
    if (e.input) out += typed[next];
    ++next;
  }
  return out;
}

}  // namespace kwimp::pictures
