#include "editing/kinds/link_marks.h"

#include <string>

#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::editing {
namespace {

bool Report(store::Store& s, msgbox::MessageBox& box, const char* step) {
  msgbox::Request error;
  error.caption = "Error";
  error.icon = msgbox::Icon::kError;
  error.text = std::string(step) + std::to_string(s.ErrorCode()) + ": " + std::string(text::TrimRight(s.Error())) +
               " /" + std::string(text::TrimRight(s.FileName(store::File::MacroKind))) + " /" +
               std::to_string(s.OwnErrorCode()) + " - " + std::string(text::TrimRight(s.OwnError()));
  box.Show(error);
  msgbox::Request ids;
  ids.text = "Kind id:" + std::to_string(s.Kind().id) + "  Macro Id:" + std::to_string(s.Macro().id);
  box.Show(ids);
  return false;
}

}  // namespace

bool WriteLinkMark(store::Store& s, msgbox::MessageBox& box, bool marked) {
  s.MacroKind() = {s.Kind().id, s.Macro().id};
  if (marked) return s.AddRecord(store::File::MacroKind) == store::kNoError || Report(s, box, "Marking Add Error ");
  if (s.GetByKey(store::Key::MacroKindKey) != store::kNoError) return Report(s, box, "Unmarking Not Found Error ");
  return s.DeleteRecord(store::File::MacroKind) == store::kNoError || Report(s, box, "Unmarking Delete Error ");
}

}  // namespace kwimp::editing
