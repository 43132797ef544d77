// A stand-in for the IDE: a top-level frame with the IDE's frame title and child windows with the
// IDE's class names and titles, which takes the keyboard focus, logs every key it receives and
// edits a text as the IDE's editor does (see editor.h).
//
//   fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--log FILE] [--control FILE]
//           [--dump FILE] [--no-service]
//
// Without --child it holds an MDI client and an editor titled C:\DEMO\MAIN.CLW; without --log it
// logs to standard output. The frame shows the text and its caret (ASCII only); it is drawn
// again once a burst of keys is handled, so that drawing does not hold up a fast typist.
//
// Ctrl+F opens a find dialog: a window of the same process, transient for the frame, as the
// IDE's own dialogs are. What is typed there goes into its search text; Enter closes it and puts
// the caret after the next match, Esc closes it.
//
// While it runs it offers the IDE's local conversation "ClarionWin", which the tool opens and
// closes at once to learn that an IDE runs; it accepts no commands. --no-service leaves it out,
// so that an IDE window can be on the screen while "no IDE runs". The name is one per user, not
// per display: when another process offers it already, that is noted on standard error.
//
// Log: one line per key press, flushed at once: the keysym name, a tab, the text the key
// produced (UTF-8; control characters as \r \t \b \e or \xNN), a tab, the modifiers held
// (S Shift, C Ctrl, A Alt, L Caps Lock); a key the find dialog received has a fourth column
// "find".
// On SIGUSR1 the control file is read: lines "title=TEXT" and "childN=TEXT" (N counts the
// --child windows from 1) retitle the frame or a child, as switching documents in the IDE does;
// "text=TEXT" replaces the editor's text ("\n" in TEXT is a line break) with the caret at its end.
// Dump: on SIGUSR2 and at exit, once every key sent before is handled, the editor's text goes to
// the --dump file (lines joined by LF, no final LF) and its caret to FILE.caret ("LINE COLUMN",
// counted from 1); FILE is replaced at once, so a reader never sees half of it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/conversation.h"
#include "platform/text.h"
#include "platform/x11/key_mapping.h"
#include "tests/fakeide/editor.h"
#include "tests/fakeide/keys.h"
#include "tests/fakeide/stand_in_files.h"
#include "tests/fakeide/x_window.h"

namespace {

using namespace kwimp::fakeide;

volatile std::sig_atomic_t reloadRequested = 0;
volatile std::sig_atomic_t quitRequested = 0;
volatile std::sig_atomic_t dumpRequested = 0;

constexpr char kUsage[] =
    "usage: fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--log FILE] [--control FILE]\n"
    "               [--dump FILE] [--no-service]\n";

bool ParseOptions(int argc, char** argv, StandInOptions& o) {
  o.title = "Clarion for Windows (FAKE.APP)";
  if (!ParseStandInOptions(std::vector<std::string>(argv + 1, argv + argc), o, false)) return false;
  if (o.children.empty()) o.children = {{"MDIClient", ""}, {"CLAWIN0001", "C:\\DEMO\\MAIN.CLW"}};
  return true;
}

// XDrawString shows bytes of the font; a tab takes the blanks up to the next stop of four.
std::string Drawable(const std::u32string& s, std::size_t upTo) {
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < upTo; ++i) {
    if (s[i] == U'\t') out.append(4 - out.size() % 4, ' ');
    else out += s[i] >= 0x20 && s[i] < 0x7F ? static_cast<char>(s[i]) : '?';
  }
  return out;
}

constexpr int kLineHeight = 16;
constexpr int kMargin = 8;

// The frame, its children, the editor and the find dialog.
class Ide {
 public:
  Ide(Display* d, const StandInOptions& o, std::FILE* log) : d_(d), options_(o), log_(log) {
    const int screen = DefaultScreen(d);
    black_ = BlackPixel(d, screen);
    white_ = WhitePixel(d, screen);
    frame_ = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, 640, 480, 0, black_, white_);
    SetTitle(d, frame_, o.title);
    SetClass(d, frame_, o.frameClass);
    SetOwnerProcess(d, frame_);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, frame_, &hints);
    deleteWindow_ = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, frame_, &deleteWindow_, 1);
    XSelectInput(d, frame_, KeyPressMask | StructureNotifyMask | ExposureMask);
    gc_ = XCreateGC(d, frame_, 0, nullptr);
    XSetForeground(d, gc_, black_);
    if (XFontStruct* font = XQueryFont(d, XGContextFromGC(gc_))) {
      charWidth_ = font->max_bounds.width > 0 ? font->max_bounds.width : charWidth_;
      XFreeFontInfo(nullptr, font, 1);
    }
    for (const auto& [className, title] : o.children) {
      const Window child = XCreateSimpleWindow(d, frame_, 0, textTop_, 640, 40, 0, black_, white_);
      SetClass(d, child, className);
      if (!title.empty()) SetTitle(d, child, title);
      children_.push_back(child);
      textTop_ += 40;
    }
    editor_ = kwimp::fakeide::Editor(static_cast<std::size_t>(std::max(1, (480 - textTop_ - 8) / kLineHeight)));
    XMapSubwindows(d, frame_);
    XMapWindow(d, frame_);
    XFlush(d);
  }
  ~Ide() {
    XFreeGC(d_, gc_);
    if (dialog_) XDestroyWindow(d_, dialog_);
    XDestroyWindow(d_, frame_);
  }

  // False when the frame was closed.
  bool Handle(XEvent& event) {
    const Window w = event.xany.window;
    if (event.type == MapNotify && (w == frame_ || w == dialog_)) {
      XSetInputFocus(d_, w, RevertToParent, CurrentTime);
    } else if (event.type == Expose && event.xexpose.count == 0) {
      redraw_ = true;
    } else if (event.type == KeyPress) {
      TypedKey key = ReadKey(event.xkey);
      LogKey(log_, key, w == dialog_ && dialog_);
      if (w == dialog_ && dialog_) DialogKey(key);
      else EditorKey(key);
      redraw_ = true;
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
      if (w == frame_) return false;
      if (w == dialog_) CloseDialog();
    } else if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
    }
    return true;
  }

  void DrawIfNeeded() {
    if (!redraw_) return;
    redraw_ = false;
    DrawEditor();
    if (dialog_) DrawDialog();
    XFlush(d_);
  }

  void Reload() {
    const ControlRequest request = ReadControlFile(options_.controlFile);
    if (request.title) SetTitle(d_, frame_, *request.title);
    for (const auto& [index, title] : request.children)
      if (index <= children_.size()) SetTitle(d_, children_[index - 1], title);
    if (request.text) {
      editor_.SetText(*request.text);
      redraw_ = true;
    }
    XFlush(d_);
  }

  void Dump() const {
    if (!options_.dumpFile.empty() && !WriteDump(editor_, options_.dumpFile))
      std::fprintf(stderr, "fakeide: cannot write %s\n", options_.dumpFile.c_str());
  }

 private:
  void EditorKey(const TypedKey& key) {
    const bool ctrl = key.state & ControlMask;
    if (ctrl && (key.keysym == XK_f || key.keysym == XK_F)) {
      OpenDialog();
    } else if (const auto edit = EditKeyFor(key.keysym); edit && !(key.state & Mod1Mask)) {
      editor_.Press(*edit, ctrl);
    } else {
      for (char32_t c : Printable(key)) editor_.Type(c);
    }
  }

  void DialogKey(const TypedKey& key) {
    if (key.keysym == XK_Escape) {
      CloseDialog();
    } else if (key.keysym == XK_Return || key.keysym == XK_KP_Enter) {
      FindNext();
      CloseDialog();
    } else if (key.keysym == XK_BackSpace) {
      if (!search_.empty()) search_.pop_back();
    } else {
      search_ += Printable(key);
    }
  }

  void OpenDialog() {
    if (dialog_) return;
    const int screen = DefaultScreen(d_);
    dialog_ = XCreateSimpleWindow(d_, RootWindow(d_, screen), 200, 200, 320, 60, 0, black_, white_);
    SetTitle(d_, dialog_, "Find");
    SetClass(d_, dialog_, "Find");
    SetOwnerProcess(d_, dialog_);
    XSetTransientForHint(d_, dialog_, frame_);
    const Atom dialogType = XInternAtom(d_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(d_, dialog_, XInternAtom(d_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);
    XWMHints hints{};
    hints.flags = InputHint | WindowGroupHint;
    hints.input = True;
    hints.window_group = frame_;
    XSetWMHints(d_, dialog_, &hints);
    XSetWMProtocols(d_, dialog_, &deleteWindow_, 1);
    XSelectInput(d_, dialog_, KeyPressMask | StructureNotifyMask | ExposureMask);
    search_.clear();
    XMapWindow(d_, dialog_);
    RequestActive(d_, dialog_, frame_);
    XFlush(d_);
  }

  void CloseDialog() {
    XDestroyWindow(d_, dialog_);
    dialog_ = 0;
    RequestActive(d_, frame_, 0);
    XSetInputFocus(d_, frame_, RevertToParent, CurrentTime);
    XFlush(d_);
  }

  // From the caret on, line by line; the caret goes after the match.
  void FindNext() {
    if (search_.empty()) return;
    const auto& lines = editor_.Lines();
    const auto caret = editor_.CaretAt();
    for (std::size_t line = caret.line; line < lines.size(); ++line) {
      const std::size_t at = lines[line].find(search_, line == caret.line ? caret.column : 0);
      if (at == std::u32string::npos) continue;
      editor_.MoveCaret({line, at + search_.size()});
      return;
    }
  }

  void DrawEditor() {
    XClearWindow(d_, frame_);
    const auto& lines = editor_.Lines();
    const auto caret = editor_.CaretAt();
    int y = textTop_ + 20;
    for (std::size_t i = editor_.TopLine(); i < lines.size() && y < 480; ++i, y += kLineHeight) {
      const std::string shown = Drawable(lines[i], lines[i].size());
      XDrawString(d_, frame_, gc_, kMargin, y, shown.c_str(), static_cast<int>(shown.size()));
      if (i == caret.line) {
        const int x = kMargin + static_cast<int>(Drawable(lines[i], caret.column).size()) * charWidth_;
        XDrawLine(d_, frame_, gc_, x, y - kLineHeight + 4, x, y + 3);
      }
    }
  }

  void DrawDialog() {
    XClearWindow(d_, dialog_);
    const std::string shown = "Find what: " + Drawable(search_, search_.size());
    XDrawString(d_, dialog_, gc_, kMargin, 30, shown.c_str(), static_cast<int>(shown.size()));
    const int x = kMargin + static_cast<int>(shown.size()) * charWidth_;
    XDrawLine(d_, dialog_, gc_, x, 18, x, 33);
  }

  Display* d_;
  const StandInOptions& options_;
  std::FILE* log_;
  unsigned long black_ = 0, white_ = 0;
  Window frame_ = 0;
  Window dialog_ = 0;
  std::vector<Window> children_;
  Atom deleteWindow_ = 0;
  GC gc_{};
  int charWidth_ = 6;
  int textTop_ = 0;
  kwimp::fakeide::Editor editor_;
  std::u32string search_;
  bool redraw_ = false;
};

// A window gone between a request and its answer (the dialog closed under a late focus
// request) is no reason to end.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  StandInOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fakeide: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  std::FILE* log = options.logFile.empty() ? stdout : std::fopen(options.logFile.c_str(), "a");
  if (!log) {
    std::fprintf(stderr, "fakeide: cannot open %s\n", options.logFile.c_str());
    return 1;
  }

  std::unique_ptr<kwimp::conversation::Service> service;
  if (options.offerService) service = kwimp::fakeide::OfferIdeService();

  struct sigaction sa {};
  sa.sa_handler = [](int) { reloadRequested = 1; };
  sigaction(SIGUSR1, &sa, nullptr);
  sa.sa_handler = [](int) { dumpRequested = 1; };
  sigaction(SIGUSR2, &sa, nullptr);
  sa.sa_handler = [](int) { quitRequested = 1; };
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);

  bool running = true;
  {
    Ide ide(d, options, log);
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    // Every event the server has for us, including the keys sent before a dump was asked for.
    const auto handlePending = [&] {
      while (running && XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        running = ide.Handle(event);
      }
    };
    while (running && !quitRequested) {
      if (reloadRequested) {
        reloadRequested = 0;
        ide.Reload();
      }
      if (dumpRequested) {
        dumpRequested = 0;
        XSync(d, False);
        handlePending();
        ide.Dump();
      }
      if (XPending(d) == 0) {
        ide.DrawIfNeeded();
        poll(&connection, 1, 50);
        continue;
      }
      handlePending();
    }
    XSync(d, False);
    handlePending();
    ide.Dump();
  }
  XCloseDisplay(d);
  if (log != stdout) std::fclose(log);
  return 0;
}
