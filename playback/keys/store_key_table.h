#pragma once
// The key table of stroke playback read from the KeyStroke file. The names are held in memory and
// read again when the file changes, so a key token costs one hash lookup.
#include <chrono>
#include <cstdint>
#include <optional>

#include "playback/stroke/key_table.h"
#include "store/store.h"

namespace kwimp::playback {

class StoreKeyTable final : public stroke::KeyTable {
 public:
  // How long a commit by another connection may go unseen. Asking the file costs a lock, more
  // than a lookup, and while the program runs no other process may write the keys anyway (the
  // key import needs the data directory to itself). Changes through this store show at once.
  static constexpr std::chrono::milliseconds kOutsideRecheck{250};

  explicit StoreKeyTable(store::Store& store, std::chrono::milliseconds outsideRecheck = kOutsideRecheck)
      : store_(store), outsideRecheck_(outsideRecheck) {}
  std::optional<int> CodeOf(std::string_view name) const override;

 private:
  // False when the file cannot be read; then every name is looked up in the file itself.
  bool Refresh() const;
  std::optional<int> ReadFromFile(std::string_view name) const;

  store::Store& store_;
  std::chrono::milliseconds outsideRecheck_;
  // What keys_ holds, and the file's change stamps when it was read.
  mutable stroke::KeyCodeTable keys_;
  mutable bool loaded_ = false;
  mutable std::uint64_t ownChanges_ = 0;
  mutable std::int64_t outsideChanges_ = 0;
  mutable std::chrono::steady_clock::time_point nextOutsideCheck_{};
};

}  // namespace kwimp::playback
