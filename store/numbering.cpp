#include "store/numbering.h"

#include <cstdint>
#include <limits>

#include "store/errors.h"

namespace kwimp::store {
namespace {

constexpr int kAttempts = 3;
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

template <class R>
int Next(Store& store, File file, Key idKey, R& buffer, std::int32_t& id) {
  store.SetToKey(idKey);
  const int code = store.ReadPrevious(file);
  if (code != kNoError && code != kRecordNotAvailable) return code;
  // Past the top identifier there is no number left: the top one is given again, and its add
  // fails as a duplicate instead of wrapping round.
  id = code == kRecordNotAvailable ? 1 : buffer.id == kTop ? kTop : buffer.id + 1;
  return kNoError;
}

template <class R>
Numbering Number(Session& s, File file, Key idKey, R& buffer, const std::function<void()>& stamp) {
  const R prepared = buffer;
  for (;;) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      std::int32_t id = 0;
      if (Next(s.store, file, idKey, buffer, id) != kNoError) {
        buffer = prepared;
        return Numbering::kReadFailed;
      }
      buffer = prepared;
      buffer.id = id;
      if (stamp) stamp();
      if (s.store.AddRecord(file) == kNoError) return Numbering::kStored;
    }
    if (s.warnings.StandardWarning(25) != msgbox::kRetry) return Numbering::kGaveUp;
  }
}

}  // namespace

int NextIdentifier(Store& store, File file, std::int32_t& id) {
  if (file == File::Macro) return Next(store, file, Key::McrIdKey, store.Macro(), id);
  return Next(store, File::Kind, Key::KndIdKey, store.Kind(), id);
}

Numbering NumberNewRecord(Session& session, File file, const std::function<void()>& stamp) {
  if (file == File::Macro) return Number(session, file, Key::McrIdKey, session.store.Macro(), stamp);
  return Number(session, File::Kind, Key::KndIdKey, session.store.Kind(), stamp);
}

}  // namespace kwimp::store
