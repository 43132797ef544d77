#include "playback/keys/store_key_table.h"

#include "platform/text.h"
#include "playback/keys/key_import.h"
#include "store/errors.h"

namespace kwimp::playback {

std::optional<int> StoreKeyTable::CodeOf(std::string_view name) const {
  return Refresh() ? keys_.CodeOf(name) : ReadFromFile(name);
}

bool StoreKeyTable::Refresh() const {
  const std::uint64_t own = store_.OwnChanges(store::File::KeyStroke);
  if (own == 0) return false;  // not open
  const auto now = std::chrono::steady_clock::now();
  if (loaded_ && own == ownChanges_ && now < nextOutsideCheck_) return true;
  const std::int64_t outside = store_.OutsideChanges(store::File::KeyStroke);
  if (store_.ErrorCode() != store::kNoError) return false;
  nextOutsideCheck_ = now + outsideRecheck_;
  if (loaded_ && own == ownChanges_ && outside == outsideChanges_) return true;

  stroke::KeyCodeTable keys;
  store::ListView pass(store_, store::Key::KystrkKeyName);
  if (pass.Open() != store::kNoError) return false;
  int rc = store::kNoError;
  while ((rc = pass.ReadNext()) == store::kNoError)
    if (const auto code = KeyCodeOf(store_.KeyStroke().code)) keys.Add(store_.KeyStroke().name, *code);
  if (rc != store::kRecordNotAvailable) return false;
  keys_ = std::move(keys);
  loaded_ = true;
  ownChanges_ = own;
  outsideChanges_ = outside;
  return true;
}

std::optional<int> StoreKeyTable::ReadFromFile(std::string_view name) const {
  const std::string key = text::Fit(text::Upper(name), stroke::kKeyNameWidth);
  if (key.empty()) return std::nullopt;
  // The lookup fills the KeyStroke buffer; what it held before is of no use to anyone else.
  store_.KeyStroke().name = key;
  if (store_.GetByKey(store::Key::KystrkKeyName) != store::kNoError) return std::nullopt;
  return KeyCodeOf(store_.KeyStroke().code);
}

}  // namespace kwimp::playback
