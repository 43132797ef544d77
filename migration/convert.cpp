#include "migration/convert.h"

#include <array>
#include <limits>
#include <string>

#include "migration/converted_macro.h"
#include "platform/text.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "store/file_pass.h"
#include "store/numbering.h"

namespace kwimp::migration {
namespace {

using store::File;
using store::Key;

// The shipped kinds every converted macro qualifies for.
constexpr std::array<std::int32_t, 4> kKinds = {2, 4, 6, 7};
constexpr int kLockSeconds = 2;
constexpr File kFiles[] = {File::Macro, File::MacroKind, File::OldMacro};

// What the conversion stores for an old macro, compared without trailing blanks as every field is.
bool SameMacro(const store::MacroRecord& stored, const store::MacroRecord& converted) {
  const auto fields = [](const store::MacroRecord& m) {
    return std::array<std::string_view, 10>{m.desc,     m.strokes, m.parm1,    m.default1, m.parm2,
                                            m.default2, m.parm3,   m.default3, m.parm4,    m.default4};
  };
  const auto a = fields(stored), b = fields(converted);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::TrimRight(a[i]) != text::TrimRight(b[i])) return false;
  return true;
}

class OldMacroPass final : public store::FilePass {
 public:
  OldMacroPass(store::Session& session, ConversionCount& count)
      : FilePass(session, File::OldMacro, "oldmacro"), count_(count) {}

  bool Handle() override {
    store::Store& st = session_.store;
    store::MacroRecord macro = ConvertedMacro(st.OldMacro());
    // Old names are unique except the blank one, which would make every unnamed macro after
    // the first look converted already; the record's place in the old file keeps them apart.
    if (text::TrimRight(st.OldMacro().name).empty())
      macro.name = ConvertedName("(no name " + std::to_string(st.RecordNumber(File::OldMacro)) + ")");
    st.Macro().name = macro.name;
    if (st.GetByKey(Key::McrKeyName) == store::kNoError) {
      if (!SameMacro(st.Macro(), macro)) return Clash(macro.name);
      ++count_.alreadyThere;
      return true;
    }
    std::int32_t id = 0;
    if (!Identifier(id)) return Failed("Add: " + st.FileName(File::Macro));
    st.Macro() = macro;
    st.Macro().id = id;
    return Store();
  }

 private:
  // The number of macros plus 100; when a macro or a link already has that one, the highest
  // identifier plus 1, and on from there past links left by macros deleted without them.
  bool Identifier(std::int32_t& id) {
    store::Store& st = session_.store;
    id = static_cast<std::int32_t>(st.RecordCount(File::Macro) + 100);
    if (!Taken(id)) return true;
    if (store::NextIdentifier(st, File::Macro, id) != store::kNoError) return false;
    while (Taken(id) && id < std::numeric_limits<std::int32_t>::max()) ++id;
    return true;
  }

  bool Taken(std::int32_t id) {
    store::Store& st = session_.store;
    st.ClearRecord(File::Macro);
    st.Macro().id = id;
    if (st.GetByKey(Key::McrIdKey) == store::kNoError) return true;
    st.MacroKind().macroId = id;
    store::ClearToLowest(st.MacroKind().kindId);
    st.SetAtKey(Key::MacroKindKey);
    return st.ReadNext(File::MacroKind) == store::kNoError && st.MacroKind().macroId == id;
  }

  // The macro and its four links last together or not at all, so a killed process leaves no
  // half-converted macro for the next start to skip.
  bool Store() {
    store::Store& st = session_.store;
    if (st.BeginTransaction(kLockSeconds, {File::Macro, File::MacroKind}) != store::kNoError)
      return Failed("Add: " + st.FileName(File::Macro));
    if (st.AddRecord(File::Macro) != store::kNoError) return Failed("Add: " + st.FileName(File::Macro));
    const std::int32_t id = st.Macro().id;
    for (std::int32_t kind : kKinds) {
      st.MacroKind() = {kind, id};
      if (st.AddRecord(File::MacroKind) != store::kNoError) return Failed("Add: " + st.FileName(File::MacroKind));
    }
    if (st.Commit() != store::kNoError) return Failed("Add: " + st.FileName(File::Macro));
    ++count_.converted;
    return true;
  }

  // Another macro of that name (one the user made, or a converted one edited since, with the old
  // file put back) is not overwritten, and the old one is not dropped for it: it stays in the old
  // file, which is then kept.
  bool Clash(const std::string& name) {
    const std::string file = session_.store.FileName(File::Macro);
    return Stop("Error: " + store::ErrorText(store::kDuplicateKey) + "|Add: " + file + "|" + name +
                " is in the library already, with other strokes, description or parameters. The old macro stays "
                "in the old file.");
  }

  bool Failed(const std::string& what) {
    store::Store& st = session_.store;
    const std::string error = st.ErrorCode() == store::kFileSystemError ? st.OwnError() : st.Error();
    if (st.InTransaction()) st.Rollback();
    return Stop("Error: " + error + "|" + what);
  }

  // The stop box; "&Ignore" goes on with the next old macro, which this one does not hold up.
  bool Stop(const std::string& text) { return session_.warnings.Stop(text) != msgbox::kAbort; }

  ConversionCount& count_;
};

bool OldFileThere(store::Store& st) {
  if (st.OpenFile(File::OldMacro, store::OpenMode::kDenyWrite) != store::kNoError) return false;
  st.CloseFile(File::OldMacro);
  return true;
}

void GiveBack(store::Session& session, int taken) {
  for (int i = 0; i < taken; ++i) session.files.Give(kFiles[i]);
}

std::string Macros(int n) { return std::to_string(n) + (n == 1 ? " old macro" : " old macros"); }

}  // namespace

msgbox::Request ClosingMessage(const ConversionCount& count) {
  if (count.allStored)
    return {"Your old Kwimp macros have been merged in with the new ones supplied with Kwimp 2.0. "
            "They can be found as \"Source\" macros under the tree node of " +
                std::string(kBranch) +
                ". ||You may want to delete some old macros that the new ones replace, or move some of the "
                "old ones to a new node location.",
            "Kwimp Conversion Complete", msgbox::Icon::kInformation, msgbox::kOk, msgbox::kOk};
  const int stored = count.converted + count.alreadyThere;
  return {std::to_string(stored) + " of your " + Macros(count.oldMacros) +
              " have been merged in with the new ones supplied with Kwimp 2.0, under the tree node of " +
              std::string(kBranch) + ". ||" + Macros(count.Remaining()) +
              (count.Remaining() == 1 ? " has" : " have") +
              " not been converted yet. They stay in the old file and are converted the next time Kwimp "
              "starts.",
          "Kwimp Conversion Incomplete", msgbox::Icon::kExclamation, msgbox::kOk, msgbox::kOk};
}

ConversionCount Convert(store::Session& session, msgbox::MessageBox& box, sound::Sound& sound,
                        const store::PassRunner& run) {
  ConversionCount count;
  store::Store& st = session.store;
  if (!OldFileThere(st)) return count;
  settings::ProcessSettings& s = settings::Settings();
  s.requestCode = settings::kNoRequest;
  s.responseCode = settings::kNoResponse;

  int taken = 0;
  for (File f : kFiles) {
    if (!session.files.Take(f)) return GiveBack(session, taken), count;
    ++taken;
  }
  count.oldMacros = static_cast<int>(st.RecordCount(File::OldMacro));
  OldMacroPass pass(session, count);
  store::RunPass(pass, run, "Merging old macros in with new");
  GiveBack(session, taken);

  count.allStored = count.Remaining() == 0 && pass.ReachedEnd();
  // A file that cannot be removed now is found again at the next start, with nothing left in it
  // to convert.
  if (count.allStored) count.removed = st.RemoveFile(File::OldMacro) == store::kNoError;
  if (count.allStored)
    sound.Information();
  else
    sound.Beep();
  box.Show(ClosingMessage(count));
  return count;
}

}  // namespace kwimp::migration
