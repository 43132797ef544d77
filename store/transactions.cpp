#include "store/transactions.h"

#include <utility>

#include "store/errors.h"

namespace kwimp::store {
namespace {

constexpr int kLockSeconds = 2;

// What differs between the macro and the kind transactions.
struct Parent {
  File file;
  Key idKey;
  const char* label;
  std::int32_t (*id)(Store&);
  int (*deleteLinks)(Session&);
};

const Parent kMacro{File::Macro, Key::McrIdKey, "Macro", [](Store& s) { return s.Macro().id; }, DeleteLinksOfMacro};
const Parent kKind{File::Kind, Key::KndIdKey, "Kind", [](Store& s) { return s.Kind().id; }, DeleteLinksOfKind};

// Takes the link file for one transaction and gives it back on every way out.
class LinkFileHeld {
 public:
  explicit LinkFileHeld(Session& s) : s_(s), held_(s.files.Take(File::MacroKind)) {}
  ~LinkFileHeld() {
    if (held_) s_.files.Give(File::MacroKind);
  }
  bool held() const { return held_; }

 private:
  Session& s_;
  bool held_;
};

int Failed(Session& s, int message, const char* text1, const char* text2 = "") {
  s.warnings.SaveErrorState();
  s.warnings.StandardWarning(message, text1, text2);
  return 1;
}

// Deletes the links whose `own` field equals `id`, walking `key` from the first of them.
int DeleteLinks(Session& s, Key key, std::int32_t MacroKindRecord::*own, std::int32_t MacroKindRecord::*other,
                std::int32_t id) {
  MacroKindRecord& link = s.store.MacroKind();
  s.store.ClearRecord(File::MacroKind);
  link.*own = id;
  ClearToLowest(link.*other);
  s.store.SetAtKey(key);
  for (;;) {
    const int code = s.store.ReadNext(File::MacroKind);
    if (code == kRecordNotAvailable) return 0;
    if (code != kNoError) return Failed(s, 35, "MacroKind");
    if (link.*own != id) return 0;
    if (s.store.DeleteRecord(File::MacroKind) != kNoError) return Failed(s, 17, "MacroKind");
  }
}

int DeleteWithLinks(Session& s, const Parent& p) {
  const std::string position = s.store.PositionOf(p.idKey);
  LinkFileHeld links(s);
  if (!links.held()) return 1;
  if (s.store.BeginTransaction(kLockSeconds, {p.file, File::MacroKind}) != kNoError)
    return Failed(s, 34, "Delete", p.label);
  // Another process may have removed the record since it was read: then no other record goes,
  // but while no record holds its identifier, links to it (written late, by a form that did not
  // know) are left-overs and go.
  const bool heldElsewhere = p.id(s.store) < 1 || s.store.IsDuplicate(p.idKey);
  const bool stored = s.store.ReadAtPosition(p.idKey, position) == kNoError;
  if (!stored && (s.store.ErrorCode() != kRecordNotFound || heldElsewhere)) return Failed(s, 35, p.label);
  if (p.deleteLinks(s) != 0) {
    if (s.store.InTransaction()) s.store.Rollback();
    return 1;
  }
  if (stored && s.store.DeleteRecord(p.file) != kNoError) return Failed(s, 17, p.label);
  if (s.store.Commit() != kNoError) return Failed(s, 17, p.label);
  return 0;
}

int SaveChange(Session& s, const Parent& p, const KeepMine& keepMine) {
  LinkFileHeld links(s);
  if (!links.held()) return 1;
  if (s.store.BeginTransaction(kLockSeconds, {p.file, File::MacroKind}) != kNoError)
    return Failed(s, 34, "Update", p.label);
  const std::string position = s.store.PositionOf(p.idKey);
  if (s.store.PutRecord(p.file) == kNoError && s.store.Commit() == kNoError) return 0;
  s.warnings.SaveErrorState();
  if (s.warnings.Saved().code == kRecordChanged) {
    s.warnings.StandardWarning(15, "Record Changed by Another Station", keepMine ? keepMine() : std::string());
    s.store.WatchForChanges(p.file);
    s.store.ReadAtPosition(p.idKey, position);
    return 2;
  }
  s.warnings.StandardWarning(15, p.label);
  return 1;
}

// The store's error now, then the transaction undone.
LinkWrite FailedLink(Store& st, LinkStep step, File file) {
  LinkWrite w{step, {st.ErrorCode(), st.Error(), st.OwnErrorCode(), st.OwnError()}, file};
  if (st.InTransaction()) st.Rollback();
  return w;
}

}  // namespace

int DeleteLinksOfNewRecord(Session& s, File file) {
  const Parent& p = file == File::Macro ? kMacro : kKind;
  LinkFileHeld links(s);
  if (!links.held()) return 1;
  if (s.store.BeginTransaction(kLockSeconds, {File::MacroKind}) != kNoError)
    return Failed(s, 34, "Delete", "MacroKind");
  if (p.deleteLinks(s) != 0) {
    if (s.store.InTransaction()) s.store.Rollback();
    return 1;
  }
  return s.store.Commit() == kNoError ? 0 : Failed(s, 17, "MacroKind");
}

LinkWrite WriteLink(Session& s, bool linked, std::string_view kindPosition, std::string_view macroPosition) {
  Store& st = s.store;
  const LinkStep failing = linked ? LinkStep::kAdd : LinkStep::kDelete;
  LinkFileHeld links(s);
  if (!links.held() || st.BeginTransaction(kLockSeconds, {File::MacroKind}) != kNoError)
    return FailedLink(st, failing, File::MacroKind);
  st.MacroKind() = {st.Kind().id, st.Macro().id};
  if (linked) {
    // Read under the link file's write lock: a delete of either record, which takes that lock
    // too, comes wholly before or wholly after.
    for (auto [file, position] : {std::pair{File::Kind, kindPosition}, std::pair{File::Macro, macroPosition}})
      if (st.HasRecordAt(file, position) != kNoError) return FailedLink(st, LinkStep::kParentGone, file);
    if (st.AddRecord(File::MacroKind) != kNoError) return FailedLink(st, LinkStep::kAdd, File::MacroKind);
  } else {
    if (st.GetByKey(Key::MacroKindKey) != kNoError) return FailedLink(st, LinkStep::kFind, File::MacroKind);
    if (st.DeleteRecord(File::MacroKind) != kNoError) return FailedLink(st, LinkStep::kDelete, File::MacroKind);
  }
  if (st.Commit() != kNoError) return FailedLink(st, failing, File::MacroKind);
  return {};
}

int DeleteLinksOfMacro(Session& s) {
  return DeleteLinks(s, Key::MacroKindKey, &MacroKindRecord::macroId, &MacroKindRecord::kindId, s.store.Macro().id);
}

int DeleteLinksOfKind(Session& s) {
  return DeleteLinks(s, Key::KindMacroKey, &MacroKindRecord::kindId, &MacroKindRecord::macroId, s.store.Kind().id);
}

int DeleteMacroWithLinks(Session& s) { return DeleteWithLinks(s, kMacro); }
int SaveMacroChange(Session& s, const KeepMine& keepMine) { return SaveChange(s, kMacro, keepMine); }
int DeleteKindWithLinks(Session& s) { return DeleteWithLinks(s, kKind); }
int SaveKindChange(Session& s, const KeepMine& keepMine) { return SaveChange(s, kKind, keepMine); }

}  // namespace kwimp::store
