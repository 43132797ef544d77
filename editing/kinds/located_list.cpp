#include "editing/kinds/located_list.h"

#include "store/errors.h"

namespace kwimp::editing {

bool ReadList(store::Session& session, store::Key key, const char* label,
              const std::function<void(const std::string& position)>& row) {
  store::ListView view(session.store, key);
  if (view.Open() != store::kNoError) session.warnings.StandardWarning(36);
  for (;;) {
    const int code = view.ReadNext();
    if (code == store::kRecordNotAvailable) return true;
    if (code != store::kNoError) {
      session.warnings.StandardWarning(35, label);
      return false;
    }
    row(view.Position());
  }
}

}  // namespace kwimp::editing
