#include "editing/kinds/kind_form_model.h"

#include <tuple>

#include "editing/kinds/kind_placeholder.h"
#include "editing/kinds/link_marks.h"
#include "editing/record_form_kept.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "store/numbering.h"
#include "store/transactions.h"

namespace kwimp::editing {
namespace {

using store::File;

// The link file too: the marks are written through it, and the form may be opened from a
// window that does not hold it.
constexpr File kFormFiles[] = {File::Kind, File::Macro, File::MacroKind};

auto Fields(const store::KindRecord& k) {
  return std::tie(k.id, k.extension, k.desc, k.xPos, k.yPos, k.width, k.height, k.disabled);
}

}  // namespace

KindFormModel::KindFormModel(store::Session& session, msgbox::MessageBox& box, clipboard::Clipboard& clipboard,
                             int request, std::function<void(bool)> busy)
    : s_(session),
      box_(box),
      clipboard_(clipboard),
      request_(request),
      busy_(std::move(busy)),
      response_(settings::kRequestCancelled) {}

KindFormModel::~KindFormModel() { Close(); }

bool KindFormModel::TakeFiles() {
  for (File f : kFormFiles) {
    if (!s_.files.Take(f)) return false;
    held_.push_back(f);
  }
  return true;
}

KindFormStep KindFormModel::Open() {
  if (!TakeFiles()) return KindFormStep::kClosed;
  snapshot_ = Kind();
  if (request_ == settings::kDeleteRecord) return DeleteAtOpening();
  const KindFormStep step = request_ == settings::kInsertRecord ? InsertAtOpening() : KindFormStep::kShowWindow;
  kindPosition_ = s_.store.PositionOf(File::Kind);
  return step;
}

// The stored kind is a placeholder (see kind_placeholder.h); the buffer goes on holding the
// values the caller prepared, which the user edits and OK stores.
KindFormStep KindFormModel::InsertAtOpening() {
  const store::KindRecord prepared = Kind();
  const store::Numbering n = store::NumberNewRecord(s_, File::Kind, [this] { StampPlaceholder(Kind()); });
  if (n == store::Numbering::kReadFailed) {
    s_.warnings.StandardWarning(35, "Kind");
    return KindFormStep::kClosed;
  }
  if (n == store::Numbering::kGaveUp) {
    Kind() = prepared;
    return KindFormStep::kClosed;
  }
  inserted_ = true;
  store::DeleteLinksOfNewRecord(s_, File::Kind);
  const std::int32_t id = Kind().id;
  Kind() = prepared;
  Kind().id = id;
  return KindFormStep::kShowWindow;
}

KindFormStep KindFormModel::DeleteAtOpening() {
  if (s_.warnings.StandardWarning(32) != msgbox::kOk) return KindFormStep::kClosed;
  for (;;) {
    if (Busy([this] { return store::DeleteKindWithLinks(s_); }) == 0) {
      response_ = settings::kRequestCompleted;
      break;
    }
    if (s_.warnings.StandardWarning(18) != msgbox::kYes) break;
  }
  return KindFormStep::kClosed;
}

std::string KindFormModel::Title() const {
  if (request_ == settings::kInsertRecord) return "Record Will Be Added  (New)";
  return "Record Will Be Changed  (" + std::string(text::TrimRight(s_.store.Kind().desc)) + ")";
}

bool KindFormModel::FillMacros() {
  rows_.clear();
  selected_ = kNoRow;
  store::MacroRecord& macro = s_.store.Macro();
  std::string locate = macro.name;
  const bool read = ReadList(s_, store::Key::McrKeyName, "Macro", [&](const std::string& position) {
    s_.store.MacroKind() = {Kind().id, macro.id};
    const bool marked = s_.store.GetByKey(store::Key::MacroKindKey) == store::kNoError;
    if (marked && text::TrimRight(locate).empty()) locate = macro.name;
    if (!marked && text::Equal(locate, macro.name)) locate.clear();
    rows_.push_back({macro.name, marked, position});
  });
  if (!read) return false;
  if (rows_.empty()) {
    macro.name.clear();
    return true;
  }
  macro.name = locate;
  selected_ = LocateRow(rows_, locate, [](const MacroRow& r) -> const std::string& { return r.name; });
  return true;
}

bool KindFormModel::ReadRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  return s_.store.ReadAtPosition(File::Macro, rows_[row].position) == store::kNoError;
}

void KindFormModel::Reread(int row) { ReadRow(row); }

void KindFormModel::SetMark(int row, bool marked) {
  if (!ReadRow(row)) return;
  rows_[row].marked = WriteLinkMark(s_, box_, marked, kindPosition_, rows_[row].position);
  ReadRow(row);
}

int KindFormModel::Busy(const std::function<int()>& transaction) {
  if (busy_) busy_(true);
  const int result = transaction();
  if (busy_) busy_(false);
  return result;
}

bool KindFormModel::Unchanged() const { return Fields(s_.store.Kind()) == Fields(snapshot_); }

KindFormOk KindFormModel::Ok() {
  return request_ == settings::kInsertRecord ? SaveInsert() : SaveChange();
}

KindFormOk KindFormModel::SaveInsert() {
  if (s_.store.PutRecord(File::Kind) == store::kNoError) {
    response_ = settings::kRequestCompleted;
    return KindFormOk::kClose;
  }
  if (s_.store.ErrorCode() != store::kDuplicateKey) {
    s_.warnings.StandardWarning(14);
    return KindFormOk::kStayOpen;
  }
  for (auto [key, name] : {std::pair{store::Key::KndIdKey, "KND:IdKey"}, {store::Key::KndDescKey, "KND:DescKey"},
                           {store::Key::KndExtKey, "KND:ExtKey"}}) {
    if (s_.store.IsDuplicate(key)) {
      s_.warnings.StandardWarning(24, name);
      break;
    }
  }
  return KindFormOk::kStayOpen;
}

KindFormOk KindFormModel::SaveChange() {
  for (;;) {
    const int result = Unchanged() ? 0 : Busy([this] {
      return store::SaveKindChange(s_, [this] { return KeepOnClipboard(clipboard_, Kind()); });
    });
    if (result == 0) {
      response_ = settings::kRequestCompleted;
      return KindFormOk::kClose;
    }
    // Another station changed the kind: the buffer holds the stored values for the user to see,
    // the clipboard the user's own.
    if (result == 2) return KindFormOk::kStayOpen;
    const int answer = s_.warnings.StandardWarning(16);
    if (answer == msgbox::kYes) continue;
    if (answer == msgbox::kNo) {
      response_ = settings::kRequestCancelled;
      return KindFormOk::kClose;
    }
    return KindFormOk::kStayOpen;
  }
}

int KindFormModel::Close() {
  if (closed_) return response_;
  closed_ = true;
  if (inserted_ && response_ != settings::kRequestCompleted) {
    // The user's values stay in the buffer; the placeholder the delete reads back does not.
    const store::KindRecord edited = Kind();
    Busy([this] { return store::DeleteKindWithLinks(s_); });
    Kind() = edited;
  }
  for (auto f = held_.rbegin(); f != held_.rend(); ++f) s_.files.Give(*f);
  held_.clear();
  return response_;
}

}  // namespace kwimp::editing
