#include "playback/tracking/window_pattern.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

// libstdc++ (on Linux and in mingw-w64 alike) matches a regex with __polynomial breadth first,
// one pass over the text per start, where its default matcher backtracks, exponentially for
// patterns like "(a+)+b". No other library gives that bound without a new dependency.
#ifndef __GLIBCXX__
#error "window patterns rely on libstdc++'s polynomial regex matching"
#endif

namespace kwimp::playback {
namespace {

constexpr std::string_view kIgnoreCase = "(?i)";
// Counted repetitions ("x{3}", "x{2,5}") grow the matcher by their counts; together they may
// not exceed this, so a short pattern cannot make a matcher of millions of states.
constexpr std::size_t kMostRepeats = 255;

bool StartsName(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool InName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Translated {
  std::string pattern;             // for std::regex, which knows no named groups
  std::vector<std::string> names;  // by group number from 1
  bool ignoreCase = false;
};

// The end of the character class that opens at `open`: the position of its "]", or the end.
std::size_t ClassEnd(std::string_view p, std::size_t open) {
  std::size_t j = open + 1;
  if (j < p.size() && p[j] == '^') ++j;
  for (; j < p.size() && p[j] != ']'; ++j)
    if (p[j] == '\\') ++j;
  return std::min(j, p.size() - 1);
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The numbers of a brace at `open` ("{n}", "{n,}", "{n,m}" or the start of one): the largest,
// capped, and whether the brace is closed as a counted repetition.
struct Counts {
  std::size_t most = 0;
  bool closed = false;
};
Counts BraceCounts(std::string_view p, std::size_t open) {
  Counts counts;
  std::size_t j = open + 1;
  const auto number = [&] {
    std::size_t n = 0;
    for (; j < p.size() && IsDigit(p[j]); ++j) n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(p[j] - '0'), 100000);
    counts.most = std::max(counts.most, n);
  };
  number();
  if (j < p.size() && p[j] == ',') {
    ++j;
    number();
  }
  counts.closed = j < p.size() && p[j] == '}';
  return counts;
}

// Numbers the matcher could not take: a back-reference ("\1"; the matcher that cannot backtrack
// has none, and libstdc++ reads its digits without a bound) and repetition counts past
// kMostRepeats, also in a brace left open. "" when there are none.
std::string NumbersFault(std::string_view p) {
  std::size_t repeats = 0;
  bool inClass = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 < p.size() && IsDigit(p[i + 1]) && p[i + 1] != '0')
        return "back-references (\\1 and the like) need a matcher that backtracks";
      ++i;
    } else if (c == '[' || c == ']') {
      inClass = c == '[';
    } else if (c == '{' && !inClass && i + 1 < p.size() && IsDigit(p[i + 1])) {
      const Counts counts = BraceCounts(p, i);
      repeats += counts.closed ? counts.most : 0;
      if (counts.most > kMostRepeats || repeats > kMostRepeats)
        return "its counted repetitions add up to more than " + std::to_string(kMostRepeats);
    }
  }
  return {};
}

std::optional<Translated> Translate(std::string_view p, std::string& error) {
  Translated t;
  if (p.starts_with(kIgnoreCase)) {
    t.ignoreCase = true;
    p.remove_prefix(kIgnoreCase.size());
  }
  if (error = NumbersFault(p); !error.empty()) return std::nullopt;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\' || c == '[') {
      const std::size_t end = c == '[' ? ClassEnd(p, i) : std::min(i + 1, p.size() - 1);
      t.pattern.append(p.substr(i, end + 1 - i));
      i = end;
      continue;
    }
    if (c == '(' && p.substr(i, 3) == "(?<" && i + 3 < p.size() && StartsName(p[i + 3])) {
      std::size_t j = i + 3;
      while (j < p.size() && InName(p[j])) ++j;
      const std::string name(p.substr(i + 3, j - i - 3));
      if (j == p.size() || p[j] != '>') {
        error = "the group name \"" + name + "\" is not closed by \">\"";
        return std::nullopt;
      }
      if (std::find(t.names.begin(), t.names.end(), name) != t.names.end()) {
        error = "two groups are named \"" + name + "\"";
        return std::nullopt;
      }
      t.names.push_back(name);
      t.pattern += '(';
      i = j;
      continue;
    }
    if (c == '(' && p.substr(i, 2) != "(?") t.names.emplace_back();
    t.pattern += c;
  }
  return t;
}

}  // namespace

std::optional<WindowPattern> WindowPattern::Compile(std::string_view pattern, std::string& error) {
  WindowPattern compiled;
  if (pattern.empty()) return compiled;
  auto t = Translate(pattern, error);
  if (!t) return std::nullopt;
  auto flags = std::regex::ECMAScript | std::regex_constants::__polynomial;
  if (t->ignoreCase) flags |= std::regex::icase;
  try {
    compiled.regex_ = std::make_shared<const std::regex>(t->pattern, flags);
    compiled.anywhere_ = std::make_shared<const std::regex>("^[\\s\\S]*?(?:" + t->pattern + ")", flags);
  } catch (const std::regex_error& e) {
    error = e.what();
    return std::nullopt;
  }
  compiled.names_ = std::move(t->names);
  return compiled;
}

std::optional<WindowPattern::Groups> WindowPattern::Match(std::string_view text) const {
  Groups groups;
  if (!regex_) return groups;
  const std::string_view seen = text::CutView(text, kPatternTextWidth);
  std::cmatch m;
  if (!std::regex_search(seen.data(), seen.data() + seen.size(), m, *anywhere_, std::regex_constants::match_continuous))
    return std::nullopt;
  if (!std::regex_search(seen.data(), seen.data() + seen.size(), m, *regex_)) return std::nullopt;
  // What a cut text gives at its end may go on past the cut: rather nothing than a wrong value.
  const char* cutEnd = seen.size() < text.size() ? seen.data() + seen.size() : nullptr;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].empty()) continue;
    const auto& group = m[i + 1];
    groups[names_[i]] = group.matched && group.second != cutEnd ? group.str() : std::string();
  }
  return groups;
}

bool WindowPattern::HasGroup(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace kwimp::playback
