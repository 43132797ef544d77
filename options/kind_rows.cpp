#include "options/kind_rows.h"

#include <algorithm>

#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::options {

using store::File;
using store::Key;

KindLoad LoadKindRows(store::Session& session, std::vector<KindRow>& rows) {
  store::Store& s = session.store;
  const store::KindRecord kept = s.Kind();
  rows.clear();
  store::ListView view(s, Key::KndIdKey);
  if (view.Open() != store::kNoError) {
    session.warnings.StandardWarning(36, s.FileName(File::Kind));
    return KindLoad::kLoaded;
  }
  int code = store::kNoError;
  while ((code = view.ReadNext()) == store::kNoError)
    rows.push_back({s.Kind().desc, s.Kind().extension, s.Kind().disabled != 0, view.Position()});
  s.Kind() = kept;
  if (code != store::kRecordNotAvailable) {
    session.warnings.StandardWarning(35, "Kind");
    return KindLoad::kCloseWindow;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const KindRow& a, const KindRow& b) { return text::CompareNoCase(a.desc, b.desc) < 0; });
  return KindLoad::kLoaded;
}

std::optional<std::size_t> RowWithDescription(const std::vector<KindRow>& rows, const std::string& desc) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (text::EqualNoCase(rows[i].desc, desc)) return i;
  return std::nullopt;
}

bool ReadKindRow(store::Session& session, const KindRow& row) {
  const int code = session.store.ReadAtPosition(File::Kind, row.position);
  if (code == store::kNoError) return true;
  session.warnings.Stop(store::ErrorText(code));
  return false;
}

}  // namespace kwimp::options
