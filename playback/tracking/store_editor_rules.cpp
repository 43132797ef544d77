#include "playback/tracking/store_editor_rules.h"

#include <filesystem>
#include <system_error>

#include "platform/file_name.h"
#include "store/errors.h"

namespace kwimp::playback {

EditorRule RuleOf(const store::EditorRecord& record) {
  EditorRule rule;
  rule.name = record.name;
  rule.title = record.title;
  rule.windowClass = record.windowClass;
  rule.program = record.program;
  rule.traits.lines.newLine = record.newLine == 1 ? stroke::NewLine::kStartsAtColumnOne : stroke::NewLine::kCopiesIndentation;
  rule.traits.lines.blankBeforeEnter = record.blankBeforeEnter != 0;
  // An unknown pace, from a later version perhaps, is the one the window asks for.
  rule.traits.pace = record.pace <= 2 ? static_cast<keyboard::Pace>(record.pace) : keyboard::Pace::kByWindow;
  return rule;
}

std::vector<std::string> LoadEditorRules(store::Store& store, EditorRules& rules) {
  using store::File;
  std::error_code ec;
  if (!std::filesystem::exists(store.PathOf(File::Editor), ec)) return {};
  const std::string file = files::Utf8Name(store.PathOf(File::Editor));
  const bool wasOpen = store.IsOpen(File::Editor);
  if (!wasOpen && store.OpenFile(File::Editor) != store::kNoError) return {file + ": cannot open: " + store.Error()};
  std::vector<std::string> problems;
  store.SetToKey(store::Key::EdtIdKey);
  while (store.ReadNext(File::Editor) == store::kNoError)
    if (std::string why = rules.Add(RuleOf(store.Editor())); !why.empty())
      problems.push_back(file + ": editor \"" + store.Editor().name + "\" is left out: " + why);
  if (store.ErrorCode() != store::kRecordNotAvailable) problems.push_back(file + ": cannot read: " + store.Error());
  if (!wasOpen) store.CloseFile(File::Editor);
  return problems;
}

}  // namespace kwimp::playback
