#include "playback/stroke/key_table.h"

#include "platform/text.h"

namespace kwimp::stroke {
namespace {

std::string LookupName(std::string_view name) { return text::Fit(text::Upper(name), kKeyNameWidth); }

}  // namespace

KeyCodeTable::KeyCodeTable(const std::vector<KeyCode>& keys) {
  for (const KeyCode& k : keys) Add(k.name, k.code);
}

void KeyCodeTable::Add(std::string_view name, int code) {
  std::string key = LookupName(name);
  if (!key.empty()) codes_.emplace(std::move(key), code);
}

// The name folded in a buffer kept per thread, so a lookup allocates nothing once it has grown.
std::optional<int> KeyCodeTable::CodeOf(std::string_view name) const {
  thread_local std::string folded;
  folded.assign(name);
  text::UpperInPlace(folded);
  const auto it = codes_.find(text::TrimRight(text::CutView(folded, kKeyNameWidth)));
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kwimp::stroke
