/*
 * Reads picture bodies with a cursor that only moves forward: the reader holds the unread rest,
 * and each successful step shortens it from the front. Callers take the parts in the order they
 * are written and finish with the blank flag check, which also rejects leftover characters. The
 * free functions build on this for date and time starts and for delimited bodies, and hold a few
 * number conversions with guarded ranges.
 */
#include "playback/pictures/picture_reader.h"

#include <cmath>

#include "platform/text.h"

namespace kwimp::pictures {
bool PictureReader::PeekDigit(std::size_t ahead) const {
  const char c = Peek(ahead);
  return c >= '0' && c <= '9';
}

bool PictureReader::Take(char c) {
  if (rest_.empty() || !text::EqualNoCase(rest_.substr(0, 1), std::string_view(&c, 1)))
    return false;
  rest_.remove_prefix(1);
  return true;
}

std::optional<std::size_t> PictureReader::Number(std::size_t limit) {
  if (!PeekDigit()) return std::nullopt;
  std::size_t n = 0;
  while (PeekDigit()) {
    n = n * 10 + static_cast<std::size_t>(rest_.front() - '0');
    rest_.remove_prefix(1);
    // Checking after each digit stops a long run before `n` can overflow. The digits read so far
    // stay consumed, so a caller cannot retry after a failure.
    if (n > limit) return std::nullopt;
  }
  return n;
}

std::optional<std::string> PictureReader::Currency() {
  if (Take('$')) return "$";
  if (Peek() != '~') return std::string();
  const std::size_t close = rest_.find('~', 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string text(rest_.substr(1, close - 1));
  rest_.remove_prefix(close + 1);
  return text;
}

bool PictureReader::EndsWithBlankFlag(bool& blank) {
  blank = Take('B');
  return rest_.empty();
}

std::optional<LayoutStart> ReadLayoutStart(PictureReader& reader, std::size_t lastLayout) {
  LayoutStart start;
  // The zero counts as fill only before another digit; a lone "0" is read as the layout and
  // rejected.
  if (reader.Peek() == '0' && reader.PeekDigit(1)) start.zeroFill = reader.Take('0');
  const auto layout = reader.Number(lastLayout);
  if (!layout || *layout == 0) return std::nullopt;
  start.layout = *layout;
  const char s = reader.Peek();
  if (s == '.' || s == '`' || s == '-' || s == '_') {
    reader.Take(s);
    start.separator = s == '`' ? ',' : s == '_' ? ' ' : s;
  }
  return start;
}

std::string TwoDigits(long n, char pad) {
  const std::string digits = std::to_string(n);
  return digits.size() >= 2 ? digits : std::string(1, pad) + digits;
}

long ShortNumber(const std::string& digits) {
  // Nine digits fit even a 32-bit long, so std::stol cannot go out of range.
  return digits.empty() || digits.size() > 9 ? -1 : std::stol(digits);
}

long WholeNumber(double value) {
  // NaN compares false with both limits, and casting it or a value outside the range of long is
  // undefined.
  if (std::isnan(value)) return 0;
  if (value > 2e9) return 2000000000L;
  if (value < -2e9) return -2000000000L;
  return static_cast<long>(value);
}

std::optional<std::string_view> DelimitedBody(char letter, std::string_view body, bool& blank) {
  // The search respects case, so for 'p' the body "#P#p" gives "#P#".
  const std::size_t close = body.find(letter);
  if (close == std::string_view::npos) return std::nullopt;
  PictureReader tail(body.substr(close + 1));
  if (!tail.EndsWithBlankFlag(blank)) return std::nullopt;
  return body.substr(0, close);
}

}  // namespace kwimp::pictures
