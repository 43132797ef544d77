#pragma once
// The IDE context values as stroke expressions read them: AppName to SrceExt.
#include <string>

#include "playback/stroke/stroke_names.h"
#include "playback/tracking/ide_tracking.h"

namespace kwimp::playback {

// Points the getters of the IDE context values in `values` at `context`, read at each use.
inline void BindContextValues(stroke::StrokeValues& values, const IdeContext& context) {
  const auto field = [](const std::string& f) { return [&f] { return f; }; };
  values.appName = field(context.AppName);
  values.appFile = field(context.AppFile);
  values.srceName = field(context.SrceName);
  values.srcePath = field(context.SrcePath);
  values.srceFile = field(context.SrceFile);
  values.srceExt = field(context.SrceExt);
}

}  // namespace kwimp::playback
