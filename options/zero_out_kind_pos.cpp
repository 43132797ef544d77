#include "options/zero_out_kind_pos.h"

#include "settings/kwimp_ini.h"
#include "settings/process_settings.h"
#include "store/errors.h"
#include "store/file_pass.h"

namespace kwimp::options {
namespace {

class KindPositionReset final : public store::FilePass {
 public:
  explicit KindPositionReset(store::Session& session) : FilePass(session, store::File::Kind, "Kind") {}

  // The palette's own keys are emptied even when there is no kind to reset; "Maximize" stays,
  // and without "XPosit" it is not applied.
  bool Start() override {
    using namespace settings::ini;
    settings::WriteIniKeys(kMain, {{kXPosit, ""}, {kYPosit, ""}, {kWidth, ""}, {kHeight, ""}},
                           "the stored position of the palette", settings::Telling::kEveryTime);
    return FilePass::Start();
  }

  bool Handle() override {
    store::KindRecord& kind = session_.store.Kind();
    kind.xPos = kind.yPos = kind.width = kind.height = 0;
    if (session_.store.PutRecord(store::File::Kind) == store::kNoError) return true;
    session_.warnings.StandardWarning(31, "Put", "Process:View");
    return false;
  }
};

}  // namespace

void ZeroOutKindPos(store::Session& session, const store::PassRunner& run) {
  settings::ProcessSettings& s = settings::Settings();
  s.requestCode = settings::kNoRequest;
  s.responseCode = settings::kNoResponse;
  if (!session.files.Take(store::File::Kind)) return;
  KindPositionReset pass(session);
  store::RunPass(pass, run, "Resetting Window Positions");
  session.files.Give(store::File::Kind);
}

}  // namespace kwimp::options
