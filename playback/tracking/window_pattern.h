#pragma once
// Patterns over what a window shows of itself (its title, class and program): ECMAScript regular
// expressions with named groups "(?<name>...)" and an optional leading "(?i)" for a match without
// regard to case. They are matched without backtracking, in time bounded by the text's length
// times the pattern's size (squared where a match is found), so no pattern can stall the
// palette, whatever a title holds.
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace kwimp::playback {

// A text is looked at up to this many characters, as the IDE's tracking cuts titles.
inline constexpr std::size_t kPatternTextWidth = 254;

class WindowPattern {
 public:
  using Groups = std::map<std::string, std::string, std::less<>>;

  // Nullopt, with the reason in `error`, for a pattern that does not compile. An empty pattern
  // matches every text.
  static std::optional<WindowPattern> Compile(std::string_view pattern, std::string& error);

  // The named groups of the leftmost match in `text`, cut to kPatternTextWidth characters; a
  // group that took no part in it is empty, and so is one that runs to the end of a text that
  // was cut. Nullopt when there is no match.
  std::optional<Groups> Match(std::string_view text) const;

  bool HasGroup(std::string_view name) const;

 private:
  std::shared_ptr<const std::regex> regex_;  // null for the empty pattern
  // The same pattern after a prefix of anything, tried from the start only: whether there is a
  // match at all, in one pass. The search from each start in turn, which finds the groups, runs
  // only when there is one, so a window no rule matches costs one pass per rule.
  std::shared_ptr<const std::regex> anywhere_;
  std::vector<std::string> names_;           // by group number from 1; empty for unnamed groups
};

}  // namespace kwimp::playback
