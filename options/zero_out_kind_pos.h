#pragma once
// ZeroOutKindPos: forgets the main window's stored placement, in kwimp.ini and in every kind,
// so the palette opens at its designed position and no kind moves it. Run from the Options
// window's "Reset Window Positions" and, with "/X", at every start.
#include "store/file_use.h"
#include "store/record_pass.h"

namespace kwimp::options {

// The Kind file is taken through the use counts; `run` shows the pass (the progress window).
void ZeroOutKindPos(store::Session& session, const store::PassRunner& run);

}  // namespace kwimp::options
