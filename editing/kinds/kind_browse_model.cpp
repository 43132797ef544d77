#include "editing/kinds/kind_browse_model.h"

#include "editing/kinds/kind_placeholder.h"
#include "editing/kinds/located_list.h"
#include "store/errors.h"

namespace kwimp::editing {

using store::File;

KindBrowseModel::KindBrowseModel(store::Session& session, KindForm form) : s_(session), form_(std::move(form)) {}

KindBrowseModel::~KindBrowseModel() {
  if (held_) s_.files.Give(File::Kind);
}

bool KindBrowseModel::Open() {
  held_ = s_.files.Take(File::Kind);
  return held_;
}

bool KindBrowseModel::Fill() {
  chosen_ = kNoRow;
  store::KindRecord& kind = s_.store.Kind();
  const std::string locate = kind.desc;
  rows_.clear();
  selected_ = kNoRow;
  const bool read = ReadList(s_, store::Key::KndDescKey, "Kind", [&](const std::string& position) {
    rows_.push_back({ShownDescription(kind), kind.extension, kind.disabled != 0, position});
  });
  if (!read) return false;
  if (rows_.empty()) {
    kind.desc.clear();
    return true;
  }
  kind.desc = locate;
  selected_ = LocateRow(rows_, locate, [](const KindRow& r) -> const std::string& { return r.desc; });
  return true;
}

bool KindBrowseModel::Choose(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (s_.store.ReadAtPosition(File::Kind, rows_[row].position) != store::kNoError) return false;
  chosen_ = row;
  return true;
}

void KindBrowseModel::RunForm(int request) {
  settings::Settings().requestCode = request;
  s_.store.Kind() = RunRecordForm(form_, s_.store.Kind()).record;
}

bool KindBrowseModel::Insert() {
  s_.store.ForgetCurrent(File::Kind);
  s_.store.ClearRecord(File::Kind);
  RunForm(settings::kInsertRecord);
  return Fill();  // the new kind's description, when one was added, is the locate text
}

// The row's description as it was when chosen is the locate text, so after a change of the
// description no row matches.
bool KindBrowseModel::RunOnChosen(int request) {
  if (!Choose(chosen_)) return Fill();
  const std::string chosenDesc = s_.store.Kind().desc;
  RunForm(request);
  s_.store.Kind().desc = chosenDesc;
  return Fill();
}

bool KindBrowseModel::Change() { return RunOnChosen(settings::kChangeRecord); }
bool KindBrowseModel::Delete() { return RunOnChosen(settings::kDeleteRecord); }

}  // namespace kwimp::editing
