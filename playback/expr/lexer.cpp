#include "playback/expr/lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/text.h"
#include "playback/expr/failure.h"
#include "playback/expr/value.h"

namespace kwimp::expr {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c) || c == ':'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

[[noreturn]] void Illegal(std::size_t index, const std::string& what) {
  Fail(kIllegalExpression, "illegal expression at " + std::to_string(index + 1) + ": " + what);
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  c = Up(c);
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

// Digits of one radix followed by its suffix letter: 0FFH, 1011B, 3403O.
std::optional<double> RadixConstant(std::string_view run) {
  if (run.size() < 2) return std::nullopt;
  const char suffix = Up(run.back());
  const int radix = suffix == 'H' ? 16 : suffix == 'B' ? 2 : suffix == 'O' ? 8 : 0;
  if (radix == 0) return std::nullopt;
  double value = 0;
  for (const char c : run.substr(0, run.size() - 1)) {
    const int d = DigitValue(c);
    if (d >= radix) return std::nullopt;
    value = value * radix + d;
  }
  return value;
}

// digits [. digits] [E [sign] digits], with a digit somewhere before the exponent.
bool IsDecimalConstant(std::string_view run) {
  const auto e = run.find_first_of("eE");
  if (!IsDecimalDigits(run.substr(0, e))) return false;
  if (e == std::string_view::npos) return true;
  std::string_view exponent = run.substr(e + 1);
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
    exponent.remove_prefix(1);
  return !exponent.empty() && std::all_of(exponent.begin(), exponent.end(), IsDigit);
}

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (true) {
      while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
      Token t;
      t.position = i_ + 1;
      if (i_ == s_.size()) {
        tokens.push_back(t);
        return tokens;
      }
      Next(t);
      tokens.push_back(std::move(t));
    }
  }

 private:
  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  void Next(Token& t) {
    const char c = s_[i_];
    if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)))) return Number(t);
    if (IsNameStart(c)) return Name(t);
    if (c == '\'') return Text(t);
    if (c == '@') return Picture(t);
    Symbol(t);
  }

  void Number(Token& t) {
    const std::size_t start = i_;
    while (i_ < s_.size() && (IsLetter(s_[i_]) || IsDigit(s_[i_]) || s_[i_] == '.')) {
      const bool signedExponent = Up(s_[i_]) == 'E' && (At(i_ + 1) == '+' || At(i_ + 1) == '-') &&
                                  IsDigit(At(i_ + 2)) &&
                                  IsDecimalDigits(s_.substr(start, i_ - start));
      i_ += signedExponent ? 2 : 1;
    }
    const std::string_view run = s_.substr(start, i_ - start);
    t.kind = TokenKind::kNumber;
    if (const auto radix = RadixConstant(run)) {
      t.number = *radix;
    } else if (IsDecimalConstant(run)) {
      const auto parsed = std::from_chars(run.data(), run.data() + run.size(), t.number);
      if (parsed.ec != std::errc()) Illegal(start, "number out of range: " + std::string(run));
    } else {
      Illegal(start, "bad number '" + std::string(run) + "'");
    }
    if (!std::isfinite(t.number)) Illegal(start, "number out of range: " + std::string(run));
  }

  void Name(Token& t) {
    const std::size_t start = i_;
    while (i_ < s_.size() && IsNamePart(s_[i_])) ++i_;
    t.text = text::Upper(s_.substr(start, i_ - start));
    t.kind = t.text == "AND"   ? TokenKind::kAnd
             : t.text == "OR"  ? TokenKind::kOr
             : t.text == "XOR" ? TokenKind::kXor
             : t.text == "NOT" ? TokenKind::kNot
                               : TokenKind::kName;
  }

  void Text(Token& t) {
    const std::size_t start = i_++;
    t.kind = TokenKind::kText;
    while (true) {
      const auto quote = s_.find('\'', i_);
      if (quote == std::string_view::npos) Illegal(start, "string not closed");
      t.text.append(s_.substr(i_, quote - i_));
      i_ = quote + 1;
      if (At(i_) != '\'') return;
      t.text.push_back('\'');
      ++i_;
    }
  }

  // A bare picture is scanned by the grammar of its type, because its characters are operators
  // elsewhere: in FORMAT(x,@N(10.2)) the first ")" belongs to the picture.
  void Picture(Token& t) {
    const std::size_t start = i_++;
    const char type = At(i_);
    if (!IsLetter(type)) Illegal(start, "bad picture");
    ++i_;
    switch (Up(type)) {
      case 'N': NumericPicture(); break;
      case 'E': ScientificPicture(); break;
      case 'D': DatePicture(); break;
      case 'T':
        Digits();
        Separator();
        Blank();
        break;
      case 'P':
      case 'K': PatternPicture(start, type); break;
      default:
        while (IsLetter(At(i_)) || IsDigit(At(i_))) ++i_;  // @S5 and unknown types
    }
    t.kind = TokenKind::kPicture;
    t.text = std::string(s_.substr(start, i_ - start));
  }

  void Digits() {
    while (IsDigit(At(i_))) ++i_;
  }
  void Blank() {
    if (Up(At(i_)) == 'B') ++i_;
  }
  void Separator() {
    const char c = At(i_);
    if (c == '.' || c == '`' || c == '-' || c == '_') ++i_;
  }
  void Currency() {
    if (At(i_) == '$') {
      ++i_;
    } else if (At(i_) == '~') {
      const auto close = s_.find('~', i_ + 1);
      if (close == std::string_view::npos) Illegal(i_, "currency text not closed");
      i_ = close + 1;
    }
  }

  // @N [currency] [sign] [fill] size [grouping] [places] [sign] [currency] [B]
  void NumericPicture() {
    Currency();
    const bool parenthesis = At(i_) == '(';
    if (parenthesis || At(i_) == '-') ++i_;
    if (At(i_) == '_' || At(i_) == '*') ++i_;
    Digits();
    if (At(i_) == '_' || (At(i_) == '.' && !IsDigit(At(i_ + 1)))) ++i_;
    const char places = At(i_);
    if ((places == '.' || places == '`' || places == 'v' || places == 'V') && IsDigit(At(i_ + 1))) {
      ++i_;
      Digits();
    }
    if ((parenthesis && At(i_) == ')') || At(i_) == '-') ++i_;
    Currency();
    Blank();
  }

  // @E width separator digits [B]; the separator is one of . .. ` _.
  void ScientificPicture() {
    Digits();
    const std::string_view two = s_.substr(i_, 2);
    i_ += two == ".." || two == "_." ? 2 : At(i_) == '.' || At(i_) == '`' ? 1 : 0;
    Digits();
    Blank();
  }

  // @D layout [separator] [< or > range] [B]
  void DatePicture() {
    Digits();
    Separator();
    if (At(i_) == '<' || At(i_) == '>') {
      ++i_;
      Digits();
    }
    Blank();
  }

  // Everything up to the closing letter of the opening one's case, then an optional B.
  void PatternPicture(std::size_t start, char type) {
    const auto close = s_.find(type, i_);
    if (close == std::string_view::npos) Illegal(start, "picture not closed");
    i_ = close + 1;
    Blank();
  }

  void Symbol(Token& t) {
    const std::size_t start = i_;
    SymbolKind(t);
    t.text = std::string(s_.substr(start, i_ - start));
  }

  void SymbolKind(Token& t) {
    const std::size_t start = i_;
    const char c = s_[i_++];
    const char d = At(i_);
    auto two = [&](TokenKind kind) {
      ++i_;
      t.kind = kind;
    };
    switch (c) {
      case '+': t.kind = TokenKind::kPlus; return;
      case '-': t.kind = TokenKind::kMinus; return;
      case '*': t.kind = TokenKind::kStar; return;
      case '/': t.kind = TokenKind::kSlash; return;
      case '%': t.kind = TokenKind::kPercent; return;
      case '^': t.kind = TokenKind::kCaret; return;
      case '&': t.kind = TokenKind::kAmpersand; return;
      case '(': t.kind = TokenKind::kOpen; return;
      case ')': t.kind = TokenKind::kClose; return;
      case ',': t.kind = TokenKind::kComma; return;
      case '=':
        if (d == '<') return two(TokenKind::kLessEqual);
        if (d == '>') return two(TokenKind::kGreaterEqual);
        t.kind = TokenKind::kEqual;
        return;
      case '<':
        if (d == '>') return two(TokenKind::kNotEqual);
        if (d == '=') return two(TokenKind::kLessEqual);
        t.kind = TokenKind::kLess;
        return;
      case '>':
        if (d == '=') return two(TokenKind::kGreaterEqual);
        t.kind = TokenKind::kGreater;
        return;
      case '~':
        // ~= ~< ~> are comparisons; no operand can begin with = < or >, so this never steals
        // a prefix ~.
        if (d == '=') return two(TokenKind::kNotEqual);
        if (d == '<') return two(TokenKind::kGreaterEqual);
        if (d == '>') return two(TokenKind::kLessEqual);
        t.kind = TokenKind::kTilde;
        return;
      default: break;
    }
    const auto shown = text::Cut(s_.substr(start), 1);
    Illegal(start, "unexpected character '" + shown + "'");
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view expression) { return Lexer(expression).Run(); }

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::kEnd: return "end of expression";
    case TokenKind::kNumber: return "number";
    case TokenKind::kText: return "string";
    case TokenKind::kPicture: return "picture " + token.text;
    case TokenKind::kName: return "name " + token.text;
    default: return "'" + token.text + "'";
  }
}

}  // namespace kwimp::expr
