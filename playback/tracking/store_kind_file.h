#pragma once
// The Kind file as tracking reads it: the second declaration of kind.tps, through its
// extension key, in the Kind2 record buffer.
#include "playback/tracking/ide_tracking.h"
#include "store/store.h"

namespace kwimp::playback {

class StoreKindFile final : public KindFile {
 public:
  explicit StoreKindFile(store::Store& store) : store_(store) {}
  bool ReadByExtension(store::KindRecord& record) override;
  void Rewrite(const store::KindRecord& record) override;

 private:
  store::Store& store_;
};

}  // namespace kwimp::playback
