#include "editing/key_names.h"

#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::editing {

std::optional<KeyNames> ReadKeyNames(store::Session& session) {
  store::Store& s = session.store;
  const store::KeyStrokeRecord before = s.KeyStroke();
  KeyNames out;
  store::ListView view(s, store::Key::KystrkKeyName);
  if (view.Open() != store::kNoError) {
    session.warnings.StandardWarning(36, "KeyStroke");
    s.KeyStroke() = before;
    return out;
  }
  int code = store::kNoError;
  while ((code = view.ReadNext()) == store::kNoError) {
    if (!out.picked && !text::TrimRight(before.name).empty() && text::EqualNoCase(s.KeyStroke().name, before.name))
      out.picked = out.keys.size();
    out.keys.push_back(s.KeyStroke());
  }
  s.KeyStroke() = before;
  if (code != store::kRecordNotAvailable) {
    session.warnings.StandardWarning(35, "KeyStroke");
    return std::nullopt;
  }
  return out;
}

}  // namespace kwimp::editing
