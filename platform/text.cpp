/*
 * Decodes, measures, cuts, trims, compares and case-folds UTF-8 text whose trailing blanks carry
 * no meaning. Two walkers step through the bytes: NextCodePoint decodes strictly and reports
 * malformed input, while CharLength checks only bit patterns and serves counting and cutting.
 * Comparisons trim the blanks or act as if they were there; the case-insensitive ones fold trimmed
 * copies first. No state survives a call, and the views returned by the line, cutting and trimming
 * functions point into the caller's text, which must outlive them.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kwimp::text {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character starting at s[i]; a malformed sequence counts one byte.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end of the text counts byte by byte; this test also keeps the loop
  // below inside s.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
  return n;
}

bool IsBlank(char c) { return c == ' '; }

// Latin-1 letters U+00C0..U+00DE (without U+00D7) and U+00E0..U+00FE (without U+00F7) live in
// the two-byte sequences C3 80..C3 BE; the cases differ by 0x20 in the second byte.
template <bool ToUpper>
void FoldInPlace(std::string& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (ToUpper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
      if (!ToUpper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
      continue;
    }
    if (c == 0xC3 && i + 1 < out.size()) {
      auto d = static_cast<unsigned char>(out[i + 1]);
      // Both cases take two bytes, so the length never changes: C3 A4 becomes C3 84. C3 BF stays,
      // as its capital lies outside Latin-1.
      if (ToUpper && d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      if (!ToUpper && d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
}

template <bool ToUpper>
std::string Fold(std::string_view s) {
  std::string out(s);
  FoldInPlace<ToUpper>(out);
  return out;
}

}  // namespace

// Needs i < s.size(). The lead byte is consumed at once, so even a failed call moves i and a
// caller's loop ends.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: 1F, 0F or 07 for one, two or three further bytes. C3
  // A4 gives 3, then 3 << 6 | 24h = E4h.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(extra);
  // Indexed by the number of further bytes. A smaller value is an overlong form, as C0 80 for 0,
  // and is refused along with surrogates.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

// Does not check cp, so the caller must pass a valid code point. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string EncodingFault(std::string_view s) {
  for (std::size_t i = 0, column = 1; i < s.size(); ++column) {
    // Tested before decoding, because NextCodePoint accepts NUL as a valid character.
    if (s[i] == '\0') return "NUL byte at column " + std::to_string(column);
    if (!NextCodePoint(s, i)) return "invalid UTF-8 at column " + std::to_string(column);
  }
  return {};
}

std::vector<std::string_view> Lines(std::string_view s) {
  std::vector<std::string_view> lines;
  while (!s.empty()) {
    const std::size_t end = s.find_first_of("\r\n");
    lines.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    // CR LF goes as one line end; two equal ends in a row leave an empty line between them.
    s.remove_prefix(end + (s.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

std::string Printable(std::string_view s, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < s.size(); ++shown) {
    // Reached only while text remains, so a text of exactly maxChars characters gets no dots.
    if (shown == maxChars) return out + "...";
    const std::size_t at = i;
    const std::optional<char32_t> c = NextCodePoint(s, i);
    if (c && *c == '\t') {
      out += "\\t";
    } else if (c && *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c < 0xA0)) {
      out.append(s, at, i - at);
    } else {
      // A C1 control or a stray byte shows as the bytes it is made of.
      for (std::size_t k = at; k < (c ? i : at + 1); ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
      }
      // NextCodePoint may have passed a whole overlong or surrogate sequence, but only its first
      // byte was written; stepping back shows the others too.
      if (!c) i = at + 1;
    }
  }
  return out;
}

// An ASCII byte is a character of its own; only the others need CharLength's look.
std::size_t NextLength(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : CharLength(s, i);
}

std::size_t CharCount(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    std::uint64_t word;
    // The copy avoids an unaligned read. One set high bit sends the loop to the single step below,
    // after which eight bytes are tried again.
    if (i + 8 <= s.size() && (std::memcpy(&word, s.data() + i, 8), (word & kHighBits) == 0)) {
      i += 8;  // eight ASCII characters
      n += 8;
      continue;
    }
    i += NextLength(s, i);
    ++n;
  }
  return n;
}

std::string_view CutView(std::string_view s, std::size_t width) {
  // Every character takes at least one byte, so a text of no more bytes than `width` is whole.
  if (s.size() <= width) return s;
  std::size_t i = 0;
  for (std::size_t n = 0; i < s.size() && n < width; ++n) i += NextLength(s, i);
  return s.substr(0, i);
}

std::string Cut(std::string_view s, std::size_t width) { return std::string(CutView(s, width)); }
// CutView returns a prefix, so dropping bytes from the end is enough.
void CutInPlace(std::string& s, std::size_t width) { s.resize(CutView(s, width).size()); }

std::string_view TrimRight(std::string_view s) {
  // Values of fixed-width fields come padded with up to hundreds of blanks: eight at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  while (s.size() >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + s.size() - 8, 8);
    // All eight bytes are alike, so byte order does not matter. Of 13 blanks, one step takes 8 and
    // the loop below 5.
    if (word != kBlanks) break;
    s.remove_suffix(8);
  }
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// Cutting comes first, as it can expose blanks: "AB  CD" at width 4 becomes "AB  ", then "AB".
std::string Fit(std::string_view s, std::size_t width) {
  return std::string(TrimRight(CutView(s, width)));
}

bool Equal(std::string_view a, std::string_view b) { return TrimRight(a) == TrimRight(b); }

// Sorting a large tree compares names most of the time: the common length by memcmp, then only
// the longer text's tail against the blanks the shorter one is padded with.
int ComparePadded(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  // An empty view may hold a null pointer, which memcmp must not get.
  if (const int c = common ? std::memcmp(a.data(), b.data(), common) : 0; c != 0) return c < 0 ? -1 : 1;
  const bool aLonger = a.size() > b.size();
  for (const char ch : (aLonger ? a : b).substr(common)) {
    const auto c = static_cast<unsigned char>(ch);
    // The first non-blank byte decides: "AB" sorts after "A", but "A" with a tab sorts before "A",
    // since a tab is less than a blank.
    if (c != ' ') return (c > ' ') == aLonger ? 1 : -1;
  }
  return 0;
}

std::string Upper(std::string_view s) { return Fold<true>(s); }
void UpperInPlace(std::string& s) { FoldInPlace<true>(s); }
std::string Lower(std::string_view s) { return Fold<false>(s); }

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::string ua = Upper(TrimRight(a));
  const std::string ub = Upper(TrimRight(b));
  const int c = ua.compare(ub);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

std::string Fingerprint(std::string_view s) {
  std::uint64_t hash = 1469598103934665603ull;
  // The unsigned loop variable keeps bytes above 7F from being sign-extended; the product wraps
  // modulo 2^64.
  for (unsigned char c : s) hash = (hash ^ c) * 1099511628211ull;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Filled from the right, lowest four bits first, so leading zeros stay and the length is always
  // 16.
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[hash & 0xF];
  return hex;
}

}  // namespace kwimp::text
