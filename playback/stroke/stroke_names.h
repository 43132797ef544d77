#pragma once
// The names that stroke expressions can use besides the evaluator's own functions: the macro's
// parameters, the IDE context, the developer's name, and the functions Clipboard, IF, AWT, MSG
// and MINIMIZE. Record fields ("MCR:NAME") are bound by the window that opens the files.
#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "playback/expr/evaluator.h"

namespace kwimp::stroke {

// Where each named value is read, at the moment an expression uses it. A value is a fixed-width
// field: it is cut to its width and padded with blanks, so "LEN(ME)" is 80 as in the record
// layouts. An unset getter reads as blanks.
struct StrokeValues {
  expr::Getter parm1, parm2, parm3, parm4;  // 80 each
  expr::Getter appName, appFile;            // 255
  expr::Getter srceName, srcePath, srceFile;  // 255
  expr::Getter srceExt;                     // 3
  expr::Getter me;                          // 80
};

// The services behind the functions; they must outlive the evaluator.
struct StrokeServices {
  const clipboard::Clipboard& clipboard;
  msgbox::MessageBox& messageBox;
  std::function<std::string()> foregroundTitle;  // AWT
  std::function<void()> minimizeMain;            // MINIMIZE
};

void BindStrokeNames(expr::Evaluator& evaluator, const StrokeValues& values, const StrokeServices& services);

}  // namespace kwimp::stroke
