#pragma once
// Following the IDE from outside: the foreground window's title and child windows tell whether
// an IDE editor is in front, which application and document are open, and where typed keys go.
// The document's extension selects the current kind. Toolkit-free: the main window and the Kind
// file are reached through small interfaces.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/window_system.h"
#include "store/records.h"

namespace kwimp::playback {

using window_system::WindowHandle;

inline constexpr std::size_t kContextWidth = 255;
inline constexpr std::size_t kExtensionWidth = 3;

// The IDE context values; AppName to SrceExt are visible to stroke expressions.
struct IdeContext {
  std::string AppName, AppFile, SrceName, SrcePath, SrceFile, SrceExt;
  WindowHandle TargetWindow = window_system::kNoWindow;
  std::string currentExtension = "   ";
  std::string previousExtension;
  int CurrentKindId = 0;
  window_system::Rect TrackedGeometry;
};

// What the child window list holds for a window without a title.
inline constexpr char kUntitled[] = "<>";

// One entry of the child window list.
struct ChildWindow {
  std::string className;
  std::string title;  // kUntitled when the window has no title
  WindowHandle handle = window_system::kNoWindow;
};

// The main window as tracking sees it; geometry in pixels.
class TrackedWindow {
 public:
  virtual ~TrackedWindow() = default;
  virtual WindowHandle Handle() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool DiagnosticsShown() const = 0;
  virtual window_system::Rect Geometry() const = 0;
  // Moves and sizes the window and lets it handle the size change as if the user sized it.
  virtual void MoveAndSize(const window_system::Rect& r) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetIcon(const std::string& name) = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual void SetClipboardButtonEnabled(bool enabled) = 0;
  virtual void RebuildTree() = 0;
  virtual void RunOptions() = 0;
  // One of our own modal windows is open (a message box, a form): tracking waits for it.
  virtual bool ModalWindowOpen() const = 0;
};

// The Kind file through its extension key; the record is the current kind's buffer.
class KindFile {
 public:
  virtual ~KindFile() = default;
  // Reads the kind whose extension is `record.extension` (without regard to case) into record.
  virtual bool ReadByExtension(store::KindRecord& record) = 0;
  // Stores the record; failures are of no interest here.
  virtual void Rewrite(const store::KindRecord& record) = 0;
};

struct TrackingServices {
  window_system::WindowSystem& windows;
  clipboard::Clipboard& clipboard;
  TrackedWindow& main;
  KindFile& kinds;
  store::KindRecord& currentKind;           // the Kind2 record buffer
  std::function<bool()> ideServiceOffered;  // the "ClarionWin" conversation opens
};

// Every descendant of `window`, as the child window list holds them.
std::vector<ChildWindow> ChildWindowList(const window_system::WindowSystem& windows, WindowHandle window);

// The IDE's two layouts. A main frame is told by its title and holds its document in the first
// child whose class begins with "CLAWIN" (null when it has none); the embed editor is told by
// its child windows alone.
bool IsIdeFrameTitle(std::string_view title);
const ChildWindow* IdeDocumentWindow(const std::vector<ChildWindow>& children);
bool IsEmbedEditorLayout(const std::vector<ChildWindow>& children);

class IdeTracker {
 public:
  IdeTracker(IdeContext& context, TrackingServices services);

  void ScanForeground(bool queueEmpty);
  void ApplyKind();
  // The tracking part of a timer tick; `queueEmpty` is asked again after the first steps.
  void Tick(const std::function<bool()>& queueEmpty);
  // The main window came back from the minimized state.
  void HandleRestored();

 private:
  bool IsOwnWindow(WindowHandle window) const;
  bool ScanIdeFrame(WindowHandle frame, const std::string& title);
  void SetDocument(const std::string& fileName);
  void SetTopmost(bool topmost);

  IdeContext& ctx_;
  TrackingServices s_;
  int topmostState_ = -1;  // unknown until first set
};

}  // namespace kwimp::playback
