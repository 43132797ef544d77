// ALL CENTER CHR CLIP INLIST INSTRING LEFT LEN LOWER NUMERIC RIGHT SUB UPPER VAL
// Lengths and positions count characters, not bytes.
#include <algorithm>
#include <iterator>

#include "platform/text.h"
#include "playback/expr/builtins.h"
#include "playback/expr/char_positions.h"

namespace kwimp::expr {
namespace {

// Character codes are those of the Windows ANSI code page; its bytes 80h-9Fh are these
// characters, the other bytes are Latin-1.
constexpr char32_t kAnsi80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiToUnicode(unsigned char c) {
  return c >= 0x80 && c <= 0x9F ? kAnsi80To9F[c - 0x80] : c;
}

long UnicodeToAnsi(char32_t cp) {
  const auto* hit = std::find(std::begin(kAnsi80To9F), std::end(kAnsi80To9F), cp);
  if (hit != std::end(kAnsi80To9F)) return 0x80 + (hit - std::begin(kAnsi80To9F));
  return static_cast<long>(cp);
}

std::string EncodeUtf8(char32_t cp) {
  std::string out;
  text::AppendUtf8(out, cp);
  return out;
}

// The code of the first character; a byte that starts no valid character is taken as it is.
char32_t FirstCodePoint(std::string_view s) {
  std::size_t i = 0;
  const auto cp = text::NextCodePoint(s, i);
  return cp ? *cp : static_cast<unsigned char>(s[0]);
}

Value Text(std::string s) { return Value::Text(std::move(s)); }

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A requested length: the fraction dropped, never below 0 nor above what a string may hold.
std::size_t Length(double n) {
  return static_cast<std::size_t>(std::clamp<long long>(ToWhole(n), 0, kMaxTextChars));
}

// The optional length argument of LEFT, RIGHT and CENTER defaults to the string's own.
std::size_t LengthArg(const Args& a, std::string_view s) {
  return a.Has(1) ? Length(a.Number(1)) : std::min(text::CharCount(s), kMaxTextChars);
}

Value All(const Args& a) {
  const std::string s = a.Text(0);
  const std::size_t n = Length(a.Number(1, 255));
  if (s.empty()) return Text(Blanks(n));
  const CharPositions chars(s);
  std::string out;
  std::size_t have = 0;
  for (; have + chars.Count() <= n; have += chars.Count()) out += s;
  out += chars.Slice(0, n - have);
  return Text(std::move(out));
}

Value Left(const Args& a) {
  const std::string s = a.Text(0);
  const std::size_t n = LengthArg(a, s);
  const CharPositions chars(text::TrimLeft(s));
  if (chars.Count() >= n) return Text(std::string(chars.Slice(0, n)));
  return Text(std::string(text::TrimLeft(s)) + Blanks(n - chars.Count()));
}

Value Right(const Args& a) {
  const std::string s = a.Text(0);
  const std::size_t n = LengthArg(a, s);
  const CharPositions chars(text::TrimRight(s));
  if (chars.Count() >= n) return Text(std::string(chars.Slice(chars.Count() - n, n)));
  return Text(Blanks(n - chars.Count()) + std::string(text::TrimRight(s)));
}

// An odd blank goes to the right; text wider than the result keeps its first characters.
Value Center(const Args& a) {
  const std::string s = a.Text(0);
  const std::size_t n = LengthArg(a, s);
  const CharPositions chars(text::Trim(s));
  if (chars.Count() >= n) return Text(std::string(chars.Slice(0, n)));
  const std::size_t pad = n - chars.Count();
  return Text(Blanks(pad / 2) + std::string(text::Trim(s)) + Blanks(pad - pad / 2));
}

// A negative position counts from the end, 0 counts as 1; only the part of the requested range
// that overlaps the string is returned.
Value Sub(const Args& a) {
  const std::string s = a.Text(0);
  const CharPositions chars(s);
  const auto count = static_cast<long long>(chars.Count());
  long long first = ToWhole(a.Number(1));
  const long long length = ToWhole(a.Number(2));
  if (first == 0) first = 1;
  if (first < 0) first += count + 1;
  const long long last = std::min(first + length - 1, count);
  first = std::max(first, 1LL);
  if (length <= 0 || first > last) return Text("");
  return Text(std::string(chars.Slice(static_cast<std::size_t>(first - 1),
                                      static_cast<std::size_t>(last - first + 1))));
}

// The step number at which substring is found, moving `step` characters at a time from `start`
// (a negative step searches leftwards); for a step of 1 or -1 that is the character position.
Value InString(const Args& a) {
  const std::string sub = a.Text(0);
  const std::string s = a.Text(1);
  const CharPositions chars(s);
  const auto count = static_cast<long long>(chars.Count());
  const auto subCount = static_cast<long long>(text::CharCount(sub));
  const long long step = a.Has(2) ? ToWhole(a.Number(2)) : subCount;
  const long long start = a.Has(3) ? ToWhole(a.Number(3)) : step < 0 ? count : 1;
  if (sub.empty() || step == 0 || start < 1 || start > count) return Value::Number(0);
  auto found = [&](long long position) { return (position - 1) / std::abs(step) + 1; };
  const std::string_view whole(s);
  const std::size_t from = chars.Offset(static_cast<std::size_t>(start - 1));
  if (step == 1 || step == -1) {
    const std::size_t at = step == 1 ? whole.find(sub, from) : whole.rfind(sub, from);
    if (at == std::string_view::npos) return Value::Number(0);
    return Value::Number(static_cast<double>(chars.IndexAt(at) + 1));
  }
  for (long long p = start; p >= 1 && p <= count; p += step) {
    if (p + subCount - 1 <= count &&
        whole.compare(chars.Offset(static_cast<std::size_t>(p - 1)), sub.size(), sub) == 0)
      return Value::Number(static_cast<double>(found(p)));
  }
  return Value::Number(0);
}

Value InList(const Args& a) {
  const std::string wanted = a.Text(0);
  for (std::size_t i = 1; i < a.size(); ++i)
    if (CompareTexts(wanted, a.Text(i, "")) == 0) return Value::Number(static_cast<double>(i));
  return Value::Number(0);
}

// An optional sign, digits and at most one point, blanks around allowed.
Value Numeric(const Args& a) {
  const std::string s = a.Text(0);
  std::string_view t = text::Trim(s);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  return Value::Truth(IsDecimalDigits(t));
}

Value Chr(const Args& a) {
  const auto code = static_cast<unsigned char>(ToInt32(a.Number(0)) & 0xFF);
  return Text(EncodeUtf8(AnsiToUnicode(code)));
}

Value Val(const Args& a) {
  const std::string s = a.Text(0);
  return Value::Number(s.empty() ? 0 : static_cast<double>(UnicodeToAnsi(FirstCodePoint(s))));
}

Value Len(const Args& a) { return Value::Number(static_cast<double>(text::CharCount(a.Text(0)))); }
Value Clip(const Args& a) { return Text(std::string(text::TrimRight(a.Text(0)))); }
Value Upper(const Args& a) { return Text(text::Upper(a.Text(0))); }
Value Lower(const Args& a) { return Text(text::Lower(a.Text(0))); }

const Builtin kText[] = {
    {"ALL", 1, 2, true, All},
    {"CENTER", 1, 2, true, Center},
    {"CHR", 1, 1, true, Chr},
    {"CLIP", 1, 1, true, Clip},
    {"INLIST", 2, kAnyCount, false, InList},
    {"INSTRING", 2, 4, false, InString},
    {"LEFT", 1, 2, true, Left},
    {"LEN", 1, 1, false, Len},
    {"LOWER", 1, 1, true, Lower},
    {"NUMERIC", 1, 1, false, Numeric},
    {"RIGHT", 1, 2, true, Right},
    {"SUB", 3, 3, true, Sub},
    {"UPPER", 1, 1, true, Upper},
    {"VAL", 1, 1, false, Val},
};

}  // namespace

BuiltinTable TextBuiltins() { return {std::begin(kText), std::end(kText)}; }

}  // namespace kwimp::expr
