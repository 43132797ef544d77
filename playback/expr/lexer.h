#pragma once
// Splits an expression text into tokens. Fails (throws Failure) on a character or literal that
// no token can hold.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::expr {

enum class TokenKind : unsigned char {
  kNumber,
  kText,     // a string literal, quotes removed and doubled quotes made single
  kPicture,  // a bare picture such as @D2 or @N(10.2): a text value
  kName,     // upper-cased
  kAnd,
  kOr,
  kXor,
  kNot,
  kTilde,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kCaret,
  kAmpersand,
  kEqual,
  kNotEqual,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kOpen,
  kClose,
  kComma,
  kEnd,
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::size_t position = 0;  // 1-based character offset in the text, for messages
  double number = 0;
  std::string text;
};

std::vector<Token> Tokenize(std::string_view expression);

// How a token is shown in a message.
std::string Describe(const Token& token);

}  // namespace kwimp::expr
