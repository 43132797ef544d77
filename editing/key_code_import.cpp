#include "editing/key_code_import.h"

#include "platform/text.h"
#include "platform/windows_path.h"
#include "playback/keys/key_import.h"
#include "playback/stroke/keycode_source.h"
#include "settings/kwimp_ini.h"
#include "settings/process_settings.h"

namespace kwimp::editing {
namespace {

using store::File;

// Gives the KeyStroke file back however the import ends.
class HeldKeyStrokes {
 public:
  explicit HeldKeyStrokes(store::FileUse& files) : files_(files), held_(files.Take(File::KeyStroke)) {}
  ~HeldKeyStrokes() {
    if (held_) files_.Give(File::KeyStroke);
  }
  HeldKeyStrokes(const HeldKeyStrokes&) = delete;
  HeldKeyStrokes& operator=(const HeldKeyStrokes&) = delete;
  bool Held() const { return held_; }

 private:
  store::FileUse& files_;
  bool held_;
};

class ShownWait {
 public:
  explicit ShownWait(KeyCodeWait& wait) : wait_(wait) { wait_.Show(); }
  ~ShownWait() { wait_.Hide(); }
  ShownWait(const ShownWait&) = delete;
  ShownWait& operator=(const ShownWait&) = delete;

 private:
  KeyCodeWait& wait_;
};

}  // namespace

void ImportKeyCodes(store::Session& session, KeyCodeWait& wait) {
  const HeldKeyStrokes keys(session.files);
  if (!keys.Held() || session.store.RecordCount(File::KeyStroke) > 0) return;

  std::string& name = settings::Settings().keyCodeFileName;
  name = text::Fit(settings::ReadIni(settings::ini::kOptions, settings::ini::kKeyCodeFileName, kKeyCodeFileDefault),
                   settings::kKeyCodeFileNameWidth);
  settings::WriteIni(settings::ini::kOptions, settings::ini::kKeyCodeFileName, kKeyCodeFileWritten);

  const ShownWait shown(wait);
  std::string error;
  const auto source = stroke::ReadKeyCodeFile(windows_path::LocalName(text::TrimRight(name)), error);
  // A file that is no key-code file would fill the table with nonsense for good.
  if (!source || !playback::HasKeyLine(*source)) return;
  int shownPercent = -1;
  playback::ImportKeyStrokes(session.store, *source, false,
                             [&](std::size_t done, std::size_t total, const std::string& last) {
                               const int percent = static_cast<int>(done * 100 / total);
                               if (percent == shownPercent) return;
                               shownPercent = percent;
                               wait.Progress(percent, last);
                             });
}

}  // namespace kwimp::editing
