#include "playback/tracking/store_kind_file.h"

#include "store/errors.h"

namespace kwimp::playback {

bool StoreKindFile::ReadByExtension(store::KindRecord& record) {
  store_.Kind2() = record;
  const bool found = store_.GetByKey(store::Key::Knd2ExtKey) == store::kNoError;
  record = store_.Kind2();
  return found;
}

void StoreKindFile::Rewrite(const store::KindRecord& record) {
  store_.Kind2() = record;
  store_.PutRecord(store::File::Kind2);
}

}  // namespace kwimp::playback
