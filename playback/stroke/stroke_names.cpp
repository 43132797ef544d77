#include "playback/stroke/stroke_names.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "playback/stroke/line_ends.h"

namespace kwimp::stroke {
namespace {

constexpr std::size_t kClipboardWidth = 31999;
constexpr std::size_t kTitleWidth = 1999;

std::string Padded(std::string_view value, std::size_t width) {
  const std::string_view cut = text::CutView(value, width);
  const std::size_t blanks = width - text::CharCount(cut);
  std::string out;
  out.reserve(cut.size() + blanks);
  out.append(cut).append(blanks, ' ');
  return out;
}

void BindValue(expr::Evaluator& evaluator, std::string_view name, expr::Getter getter, std::size_t width) {
  evaluator.BindVariable(name, [getter = std::move(getter), width] {
    return Padded(getter ? getter() : std::string(), width);
  });
}

// A registered function may be called with fewer arguments than it takes; the others are empty.
std::string_view Arg(const std::vector<std::string>& args, std::size_t i) {
  return i < args.size() ? std::string_view(args[i]) : std::string_view();
}

std::string If(const std::vector<std::string>& args) {
  const std::string_view c = text::TrimRight(Arg(args, 0));
  const bool yes = !c.empty() && c != "0";
  return std::string(text::TrimRight(Arg(args, yes ? 1 : 2)));
}

}  // namespace

void BindStrokeNames(expr::Evaluator& evaluator, const StrokeValues& v, const StrokeServices& s) {
  BindValue(evaluator, "PARM1", v.parm1, 80);
  BindValue(evaluator, "PARM2", v.parm2, 80);
  BindValue(evaluator, "PARM3", v.parm3, 80);
  BindValue(evaluator, "PARM4", v.parm4, 80);
  BindValue(evaluator, "AppName", v.appName, 255);
  BindValue(evaluator, "AppFile", v.appFile, 255);
  BindValue(evaluator, "SrceName", v.srceName, 255);
  BindValue(evaluator, "SrcePath", v.srcePath, 255);
  BindValue(evaluator, "SrceFile", v.srceFile, 255);
  BindValue(evaluator, "SrceExt", v.srceExt, 3);
  BindValue(evaluator, "ME", v.me, 80);

  const clipboard::Clipboard& clipboard = s.clipboard;
  evaluator.BindFunction("Clipboard", 0, 0, [&clipboard](const std::vector<std::string>&) {
    return BlankBeforeCr(text::Cut(clipboard.Text(), kClipboardWidth));
  });
  evaluator.BindFunction("IF", 0, 3, If);
  evaluator.BindFunction("AWT", 0, 0, [title = s.foregroundTitle](const std::vector<std::string>&) {
    return title ? text::Cut(title(), kTitleWidth) : std::string();
  });
  msgbox::MessageBox& box = s.messageBox;
  evaluator.BindFunction("MSG", 0, 1, [&box](const std::vector<std::string>& args) {
    msgbox::Request request;
    request.text = std::string(text::TrimRight(Arg(args, 0)));
    return std::to_string(box.Show(request));
  });
  evaluator.BindFunction("MINIMIZE", 0, 0, [minimize = s.minimizeMain](const std::vector<std::string>&) {
    if (minimize) minimize();
    return std::string();
  });
}

}  // namespace kwimp::stroke
