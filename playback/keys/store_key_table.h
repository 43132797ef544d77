#pragma once
// The key table of stroke playback read from the KeyStroke file, through its name key.
#include "playback/stroke/key_table.h"
#include "store/store.h"

namespace kwimp::playback {

class StoreKeyTable final : public stroke::KeyTable {
 public:
  explicit StoreKeyTable(store::Store& store) : store_(store) {}
  std::optional<int> CodeOf(std::string_view name) const override;

 private:
  store::Store& store_;
};

}  // namespace kwimp::playback
