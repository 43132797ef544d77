#include "playback/tracking/ide_tracking.h"

#include <algorithm>

#include "platform/text.h"

namespace kwimp::playback {
namespace {

constexpr char kMainIcon[] = "MARK2.ICO";

bool AllPositive(const window_system::Rect& r) {
  return r.x > 0 && r.y > 0 && r.width > 0 && r.height > 0;
}

window_system::Rect GeometryOf(const store::KindRecord& k) { return {k.xPos, k.yPos, k.width, k.height}; }

void SetGeometry(store::KindRecord& k, const window_system::Rect& r) {
  k.xPos = r.x;
  k.yPos = r.y;
  k.width = r.width;
  k.height = r.height;
}

std::string Before(const std::string& s, char c) { return s.substr(0, s.find(c)); }

// The file name in an editor's title: blanks before the extension's "." end directory names
// that the title cannot tell from words, so everything up to the last such blank goes.
std::string FileNameInTitle(std::string e) {
  e += ' ';
  for (auto blank = e.find(' '); blank != std::string::npos && blank < e.find('.'); blank = e.find(' ')) {
    e = std::string(text::TrimLeft(std::string_view(e).substr(blank)));
  }
  return Before(e, '.');
}

}  // namespace

std::vector<ChildWindow> ChildWindowList(const window_system::WindowSystem& windows, WindowHandle window) {
  std::vector<ChildWindow> list;
  for (WindowHandle child : windows.Descendants(window)) {
    std::string title = text::Cut(windows.Title(child), window_system::kMaxText);
    list.push_back({windows.ClassName(child), title.empty() ? kUntitled : std::move(title), child});
  }
  return list;
}

bool IsIdeFrameTitle(std::string_view title) {
  return title.starts_with("Clarion for Windows ") || title.starts_with("Clarion 4 ");
}

const ChildWindow* IdeDocumentWindow(const std::vector<ChildWindow>& children) {
  const auto editor = std::find_if(children.begin(), children.end(), [](const ChildWindow& c) {
    return text::Upper(c.className.substr(0, 6)) == "CLAWIN";
  });
  return editor == children.end() ? nullptr : &*editor;
}

bool IsEmbedEditorLayout(const std::vector<ChildWindow>& children) {
  if (children.size() != 9 && children.size() != 18) return false;
  if (children[0].className != "ClaAslNonMDIClient" || children[1].className != "ClaToolBar") return false;
  return std::all_of(children.begin() + 2, children.end(), [](const ChildWindow& c) {
    return c.className == "ClaButton" || c.className == "ClaGraphic";
  });
}

IdeTracker::IdeTracker(IdeContext& context, TrackingServices services) : ctx_(context), s_(services) {}

// The main window, its descendants, and every other window of this process: its dialogs are no
// foreign window the user turned to.
bool IdeTracker::IsOwnWindow(WindowHandle window) const {
  const WindowHandle main = s_.main.Handle();
  if (window == main) return true;
  const auto own = s_.windows.Descendants(main);
  return std::find(own.begin(), own.end(), window) != own.end() || s_.windows.BelongsToThisProcess(window);
}

void IdeTracker::ScanForeground(bool queueEmpty) {
  if (!queueEmpty) return;
  const WindowHandle f = s_.windows.Foreground();
  const std::string t = text::Cut(s_.windows.Title(f), window_system::kMaxText);
  if (IsOwnWindow(f)) return;
  ctx_.TargetWindow = window_system::kNoWindow;
  ctx_.previousExtension = ctx_.currentExtension;
  if (IsIdeFrameTitle(t) && ScanIdeFrame(f, t)) return;
  if (!IsEmbedEditorLayout(ChildWindowList(s_.windows, f))) return;
  ctx_.TargetWindow = f;
  ctx_.currentExtension = text::Upper(t.substr(0, 14)) == "DEFINITION OF " ? "TPW" : "EMB";
  ctx_.SrceExt = ctx_.currentExtension;
  SetDocument(ctx_.AppName);
  ApplyKind();
}

// True when the frame settled the scan; false when it holds no editor and the embed editor
// test is to follow.
bool IdeTracker::ScanIdeFrame(WindowHandle frame, const std::string& title) {
  const auto open = title.find('(');
  const std::string inner = open == std::string::npos ? title : title.substr(open + 1);
  ctx_.AppFile = text::Cut(Before(inner, ')'), kContextWidth);
  ctx_.AppName = Before(ctx_.AppFile, '.');
  const auto children = ChildWindowList(s_.windows, frame);
  const ChildWindow* editor = IdeDocumentWindow(children);
  if (!editor) return false;
  const std::string& e = editor->title;
  const auto dot = e.find('.');
  if (dot == std::string::npos) {
    ApplyKind();
    return true;
  }
  ctx_.currentExtension = Before(e.substr(dot + 1, kExtensionWidth), ' ');
  ctx_.SrceExt = ctx_.currentExtension;
  SetDocument(FileNameInTitle(e));
  ctx_.TargetWindow = frame;
  ApplyKind();
  return true;
}

void IdeTracker::SetDocument(const std::string& fileName) {
  std::string name = fileName;
  std::string path;
  for (auto slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\')) {
    path = std::string(text::TrimRight(path)) + name.substr(0, slash + 1);
    name.erase(0, slash + 1);
  }
  ctx_.SrcePath = text::Cut(path, kContextWidth);
  ctx_.SrceName = text::Cut(name, kContextWidth);
  ctx_.SrceFile = text::Cut(std::string(text::TrimRight(ctx_.SrcePath)) + std::string(text::TrimRight(ctx_.SrceName)) +
                                "." + ctx_.SrceExt,
                            kContextWidth);
}

void IdeTracker::ApplyKind() {
  store::KindRecord& kind = s_.currentKind;
  if (text::Equal(ctx_.previousExtension, ctx_.currentExtension)) {
    // A document without a kind keeps the target cleared, so the palette stays minimized
    // instead of coming back at every other tick.
    if (text::TrimRight(kind.extension).empty()) ctx_.TargetWindow = window_system::kNoWindow;
    return;
  }
  SetGeometry(kind, ctx_.TrackedGeometry);
  // Only a kind that was read has a place to keep; the blank record of a document without a
  // kind is no record of the file.
  if (kind.id != 0 && AllPositive(ctx_.TrackedGeometry)) s_.kinds.Rewrite(kind);
  kind = store::KindRecord{};
  kind.extension = std::string(text::TrimRight(ctx_.currentExtension));
  if (!s_.kinds.ReadByExtension(kind)) {
    kind = store::KindRecord{};
  } else if (AllPositive(GeometryOf(kind)) && !s_.main.IsMinimized()) {
    s_.main.MoveAndSize(GeometryOf(kind));
  }
  if (text::TrimRight(kind.extension).empty()) {
    ctx_.TargetWindow = window_system::kNoWindow;
    s_.main.SetTitle("Kwimp !");
  } else {
    s_.main.SetTitle("Kwimp on " + std::string(text::TrimRight(kind.desc)) + " !");
  }
  ctx_.CurrentKindId = kind.id;
  s_.main.RebuildTree();
}

void IdeTracker::SetTopmost(bool topmost) {
  // The band only changes when the main window comes to or leaves the front; asking the
  // window system twice a second for no change would be wasted round trips.
  if (topmostState_ == static_cast<int>(topmost)) return;
  if (s_.windows.SetTopmost(s_.main.Handle(), topmost)) topmostState_ = topmost;
}

void IdeTracker::Tick(const std::function<bool()>& queueEmpty) {
  // Under our own modal window the user works with us: no band changes, no minimizing, and no
  // Options window opened under it.
  if (s_.main.ModalWindowOpen()) return;
  if (queueEmpty()) {
    SetTopmost(s_.windows.Foreground() != s_.main.Handle());
    s_.main.SetClipboardButtonEnabled(!text::Trim(s_.clipboard.Text()).empty());
  }
  if (!queueEmpty()) return;
  ScanForeground(true);
  if (ctx_.TargetWindow == window_system::kNoWindow && !s_.main.IsMinimized()) {
    if (!s_.ideServiceOffered()) s_.main.RunOptions();
    s_.main.SetIcon(kMainIcon);
    SetGeometry(s_.currentKind, s_.main.Geometry());
    s_.main.Minimize();
  } else if (ctx_.TargetWindow != window_system::kNoWindow && s_.main.IsMinimized()) {
    s_.main.Restore();
    s_.main.SetIcon("");
    s_.windows.Activate(ctx_.TargetWindow);
  }
}

void IdeTracker::HandleRestored() {
  const auto stored = GeometryOf(s_.currentKind);
  if (!s_.main.DiagnosticsShown() && AllPositive(stored)) {
    s_.main.MoveAndSize(stored);
    ctx_.TrackedGeometry = stored;
  }
  s_.main.RebuildTree();
}

}  // namespace kwimp::playback
