#include "store/numbering.h"

#include "store/errors.h"

namespace kwimp::store {
namespace {

constexpr int kAttempts = 3;

template <class R>
Numbering Number(Session& s, File file, Key idKey, R& buffer) {
  const R prepared = buffer;
  for (;;) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      s.store.SetToKey(idKey);
      const int code = s.store.ReadPrevious(file);
      if (code != kNoError && code != kRecordNotAvailable) {
        buffer = prepared;
        return Numbering::kReadFailed;
      }
      const std::int32_t id = code == kRecordNotAvailable ? 1 : buffer.id + 1;
      buffer = prepared;
      buffer.id = id;
      if (s.store.AddRecord(file) == kNoError) return Numbering::kStored;
    }
    if (s.warnings.StandardWarning(25) != msgbox::kRetry) return Numbering::kGaveUp;
  }
}

}  // namespace

Numbering NumberNewRecord(Session& session, File file) {
  if (file == File::Macro) return Number(session, file, Key::McrIdKey, session.store.Macro());
  return Number(session, File::Kind, Key::KndIdKey, session.store.Kind());
}

}  // namespace kwimp::store
