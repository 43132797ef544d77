#pragma once
// Reading the parts of a picture body from left to right, and the shared conversions of the
// value a picture is given.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::pictures {

class PictureReader {
 public:
  explicit PictureReader(std::string_view body) : rest_(body) {}

  bool AtEnd() const { return rest_.empty(); }
  char Peek(std::size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }
  bool PeekDigit(std::size_t ahead = 0) const;
  // Takes the next character when it is `c` (letters without regard to case).
  bool Take(char c);
  // A run of digits as a number; nullopt when there is none or it exceeds `limit`.
  std::optional<std::size_t> Number(std::size_t limit);
  // A currency: "$" or a text between tildes. Empty when there is none; nullopt when a tilde
  // is not closed.
  std::optional<std::string> Currency();
  // True when nothing but an optional 'B' is left; `blank` tells whether the B is there.
  bool EndsWithBlankFlag(bool& blank);

 private:
  std::string_view rest_;
};

// The "[0] layout [separator]" start of date and time pictures: a '0' before the layout asks
// for zero fill; the separator is '.', '`' (comma), '-' or '_' (blank), or none.
struct LayoutStart {
  bool zeroFill = false;
  std::size_t layout = 0;
  char separator = '\0';
};
std::optional<LayoutStart> ReadLayoutStart(PictureReader& reader, std::size_t lastLayout);

// n in at least two characters, padded in front with `pad`.
std::string TwoDigits(long n, char pad);
// A run of at most nine digits as a number; -1 for a longer or empty run.
long ShortNumber(const std::string& digits);

// A value read as a whole number of days or hundredths: the fraction is dropped and values far
// outside every date and time are held at +-2e9.
long WholeNumber(double value);

// A blank text of `width` characters.
inline std::string Blanks(std::size_t width) { return std::string(width, ' '); }

// The text of a picture's delimited part: everything after the type letter up to the next
// character equal to `letter` (same case), followed by nothing but an optional B.
std::optional<std::string_view> DelimitedBody(char letter, std::string_view body, bool& blank);

}  // namespace kwimp::pictures
