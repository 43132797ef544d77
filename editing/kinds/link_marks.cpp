#include "editing/kinds/link_marks.h"

#include <string>

#include "platform/text.h"
#include "store/errors.h"
#include "store/transactions.h"

namespace kwimp::editing {
namespace {

const char* StepTitle(store::LinkStep step) {
  switch (step) {
    case store::LinkStep::kFind: return "Unmarking Not Found Error ";
    case store::LinkStep::kDelete: return "Unmarking Delete Error ";
    default: return "Marking Add Error ";
  }
}

void Report(store::Store& s, msgbox::MessageBox& box, const store::LinkWrite& w) {
  const auto trimmed = [](const std::string& t) { return std::string(text::TrimRight(t)); };
  msgbox::Request error;
  error.caption = "Error";
  error.icon = msgbox::Icon::kError;
  error.text = StepTitle(w.step) + std::to_string(w.error.code) + ": " + trimmed(w.error.text) + " /" +
               trimmed(s.FileName(w.file)) + " /" + std::to_string(w.error.ownCode) + " - " + trimmed(w.error.ownText);
  box.Show(error);
  msgbox::Request ids;
  ids.text = "Kind id:" + std::to_string(s.Kind().id) + "  Macro Id:" + std::to_string(s.Macro().id);
  box.Show(ids);
}

}  // namespace

bool WriteLinkMark(store::Session& session, msgbox::MessageBox& box, bool marked, std::string_view kindPosition,
                   std::string_view macroPosition) {
  const store::LinkWrite w = store::WriteLink(session, marked, kindPosition, macroPosition);
  if (w.step == store::LinkStep::kWritten) return marked;
  Report(session.store, box, w);
  store::Store& s = session.store;
  s.MacroKind() = {s.Kind().id, s.Macro().id};
  return s.GetByKey(store::Key::MacroKindKey) == store::kNoError;
}

}  // namespace kwimp::editing
