#include "mainwin/macro_search.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "mainwin/search_text.h"
#include "platform/text.h"

namespace kwimp::mainwin {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

enum Tier { kSegmentTier, kWordTier, kDescriptionTier, kSubsequenceTier, kTierCount };

std::uint64_t BytesIn(std::string_view s) {
  std::uint64_t bits = 0;
  for (const char c : s) bits |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  return bits;
}

// Blanks and control characters separate the words; the folded text is sound UTF-8, so no byte
// of a longer character is taken for one of them.
bool Separates(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::size_t CharLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
}

}  // namespace

MacroSearch::MacroSearch(std::span<const SearchableMacro> macros) {
  std::vector<std::size_t> order(macros.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto inTreeOrder = [&](std::size_t a, std::size_t b) {
    return text::ComparePadded(macros[a].name, macros[b].name) < 0;
  };
  // The palette hands over its rows in the tree's order already.
  if (!std::is_sorted(order.begin(), order.end(), inTreeOrder)) std::stable_sort(order.begin(), order.end(), inTreeOrder);
  entries_.reserve(macros.size());
  for (const std::size_t i : order) {
    Entry e;
    e.source = i;
    e.qualifies = macros[i].qualifies;
    e.nameBegin = text_.size();
    AppendSearchText(macros[i].name, true, text_, marks_);
    e.nameEnd = text_.size();
    // A line end between the two, which no typed word holds, so no match runs from one into the other.
    text_ += '\n';
    marks_.push_back(0);
    AppendSearchText(macros[i].description, false, text_, marks_);
    e.end = text_.size();
    e.bytes = BytesIn(std::string_view(text_).substr(e.nameBegin, e.end - e.nameBegin));
    entries_.push_back(e);
  }
}

std::vector<std::size_t> MacroSearch::Find(std::string_view typed) const {
  std::vector<std::string> words;  // folded
  const std::string folded = FoldForSearch(typed);
  for (std::size_t i = 0; i < folded.size();) {
    while (i < folded.size() && Separates(folded[i])) ++i;
    const std::size_t start = i;
    while (i < folded.size() && !Separates(folded[i])) ++i;
    if (i > start) words.push_back(folded.substr(start, i - start));
  }

  std::vector<std::size_t> found;
  found.reserve(entries_.size());
  if (words.empty()) {
    for (const Entry& e : entries_) found.push_back(e.source);
    return found;
  }

  // One pass in name order; then a stable counting sort by group keeps name order within each.
  std::uint64_t needed = 0;  // bytes every match must hold somewhere
  for (const std::string& word : words) needed |= BytesIn(word);
  constexpr int kGroups = 2 * kTierCount;
  std::vector<std::pair<std::uint8_t, std::size_t>> hits;
  std::array<std::size_t, kGroups + 1> groupStart{};
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    const Entry& e = entries_[n];
    if ((needed & ~e.bytes) != 0) continue;
    const int tier = TierOf(e, words);
    if (tier < 0) continue;
    const auto group = static_cast<std::uint8_t>((e.qualifies ? 0 : kTierCount) + tier);
    hits.emplace_back(group, e.source);
    ++groupStart[group + 1];
  }
  std::partial_sum(groupStart.begin(), groupStart.end(), groupStart.begin());
  found.resize(hits.size());
  for (const auto& [group, source] : hits) found[groupStart[group]++] = source;
  return found;
}

int MacroSearch::TierOf(const Entry& entry, const std::vector<std::string>& words) const {
  for (int tier = kSegmentTier; tier < kTierCount; ++tier)
    if (MatchesAll(entry, words, tier)) return tier;
  return -1;
}

// Each word takes the match that ends first, which leaves the most room for the words after it.
bool MacroSearch::MatchesAll(const Entry& entry, const std::vector<std::string>& words, int tier) const {
  std::size_t from = entry.nameBegin;
  for (const std::string& word : words) {
    from = MatchWord(entry, word, from, tier);
    if (from == kNone) return false;
  }
  return true;
}

// Where the word's match ends, or kNone.
std::size_t MacroSearch::MatchWord(const Entry& entry, std::string_view word, std::size_t from, int tier) const {
  const std::size_t length = word.size();
  auto after = [&](std::size_t at) { return at == kNone ? kNone : at + length; };
  switch (tier) {
    case kSegmentTier: return after(FindMarked(word, from, entry.nameEnd, kSegmentStart));
    case kWordTier: return after(FindMarked(word, from, entry.nameEnd, kWordStart));
    case kDescriptionTier: return after(FindMarked(word, from, entry.end, kWordStart));
    default: {
      // In the name a subsequence ends no later than any word found there.
      if (const std::size_t end = FindSubsequence(word, from, entry.nameEnd); end != kNone) return end;
      return after(FindMarked(word, std::max(from, entry.nameEnd), entry.end, kWordStart));
    }
  }
}

// The first place at or after `from` where `word` lies wholly before `end` and begins on a mark.
std::size_t MacroSearch::FindMarked(std::string_view word, std::size_t from, std::size_t end,
                                    std::uint8_t mark) const {
  const std::string_view region(text_.data(), end);
  for (std::size_t at = region.find(word, from); at != kNone; at = region.find(word, at + 1))
    if (marks_[at] & mark) return at;
  return kNone;
}

// Where the word's characters, in order, are first all found between `from` and `end`.
std::size_t MacroSearch::FindSubsequence(std::string_view word, std::size_t from, std::size_t end) const {
  const std::string_view region(text_.data(), end);
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t length = CharLength(static_cast<unsigned char>(word[i]));
    const std::size_t at = region.find(word.substr(i, length), from);
    if (at == kNone) return kNone;
    from = at + length;
    i += length;
  }
  return from;
}

}  // namespace kwimp::mainwin
