#include "store/numbering.h"

#include <cstdint>
#include <limits>

#include "store/errors.h"

namespace kwimp::store {
namespace {

constexpr int kAttempts = 3;
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

template <class R>
Numbering Number(Session& s, File file, Key idKey, R& buffer, const std::function<void()>& stamp) {
  const R prepared = buffer;
  for (;;) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      s.store.SetToKey(idKey);
      const int code = s.store.ReadPrevious(file);
      if (code != kNoError && code != kRecordNotAvailable) {
        buffer = prepared;
        return Numbering::kReadFailed;
      }
      // Past the top identifier there is no number left: the top one is tried again, and its
      // add fails as a duplicate, so the attempts end in warning 25 instead of wrapping round.
      const std::int32_t id = code == kRecordNotAvailable ? 1 : buffer.id == kTop ? kTop : buffer.id + 1;
      buffer = prepared;
      buffer.id = id;
      if (stamp) stamp();
      if (s.store.AddRecord(file) == kNoError) return Numbering::kStored;
    }
    if (s.warnings.StandardWarning(25) != msgbox::kRetry) return Numbering::kGaveUp;
  }
}

}  // namespace

Numbering NumberNewRecord(Session& session, File file, const std::function<void()>& stamp) {
  if (file == File::Macro) return Number(session, file, Key::McrIdKey, session.store.Macro(), stamp);
  return Number(session, File::Kind, Key::KndIdKey, session.store.Kind(), stamp);
}

}  // namespace kwimp::store
