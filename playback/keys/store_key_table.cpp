#include "playback/keys/store_key_table.h"

#include "platform/text.h"
#include "playback/keys/key_import.h"
#include "store/errors.h"

namespace kwimp::playback {

std::optional<int> StoreKeyTable::CodeOf(std::string_view name) const {
  const std::string key = text::Fit(text::Upper(name), stroke::kKeyNameWidth);
  if (key.empty()) return std::nullopt;
  // The lookup fills the KeyStroke buffer; what it held before is of no use to anyone else.
  store_.KeyStroke().name = key;
  if (store_.GetByKey(store::Key::KystrkKeyName) != store::kNoError) return std::nullopt;
  return KeyCodeOf(store_.KeyStroke().code);
}

}  // namespace kwimp::playback
