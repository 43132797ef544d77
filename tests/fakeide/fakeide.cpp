// A stand-in for the IDE: a top-level frame with the IDE's frame title and child windows with the
// IDE's class names and titles, which takes the keyboard focus and logs every key it receives.
//
//   fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--log FILE] [--control FILE]
//           [--no-service] [--dialog-on-ctrl-f]
//
// Without --child it holds an MDI client and an editor titled C:\DEMO\MAIN.CLW; without --log it
// logs to standard output. The frame also shows what was typed (ASCII only), for the demo; it is
// drawn again once a burst of keys is logged, so that drawing does not hold up a fast typist.
//
// While it runs it offers the IDE's local conversation "ClarionWin", which the tool opens and
// closes at once to learn that an IDE runs; it accepts no commands. --no-service leaves it out,
// so that an IDE window can be on the screen while "no IDE runs". The name is one per user, not
// per display: when another process offers it already, that is noted on standard error.
//
// Log: one line per key press, flushed at once: the keysym name, a tab, the text the key
// produced (UTF-8; control characters as \r \t \b \e or \xNN), a tab, the modifiers held
// (S Shift, C Ctrl, A Alt, L Caps Lock).
// On SIGUSR1 the control file is read: lines "title=TEXT" and "childN=TEXT" (N counts the
// --child windows from 1) retitle the frame or a child, as switching documents in the IDE does.
// --dialog-on-ctrl-f: Ctrl+F opens a dialog of the frame's own (transient for it, titled "Find"),
// which takes the focus and logs its keys like the frame; Return closes it and gives the focus
// back to the frame, as the IDE's find dialog does.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/conversation.h"
#include "platform/x11/key_mapping.h"
#include "platform/text.h"

namespace {

volatile std::sig_atomic_t reloadRequested = 0;
volatile std::sig_atomic_t quitRequested = 0;

struct Options {
  std::string title = "Clarion for Windows (FAKE.APP)";
  std::string frameClass = "ClaWinFrame";
  std::vector<std::pair<std::string, std::string>> children;  // class, title
  std::string logFile;
  std::string controlFile;
  bool offerService = true;
  bool dialogOnCtrlF = false;
};

constexpr char kUsage[] =
    "usage: fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--log FILE] [--control FILE]\n"
    "               [--no-service] [--dialog-on-ctrl-f]\n";
constexpr char kIdeService[] = "ClarionWin";

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-service") {
      o.offerService = false;
      continue;
    }
    if (arg == "--dialog-on-ctrl-f") {
      o.dialogOnCtrlF = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--title") {
      o.title = value;
    } else if (arg == "--class") {
      o.frameClass = value;
    } else if (arg == "--child") {
      const auto eq = value.find('=');
      if (eq == std::string::npos) return false;
      o.children.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--log") {
      o.logFile = value;
    } else if (arg == "--control") {
      o.controlFile = value;
    } else {
      return false;
    }
  }
  if (o.children.empty()) o.children = {{"MDIClient", ""}, {"CLAWIN0001", "C:\\DEMO\\MAIN.CLW"}};
  return true;
}

// What the keys typed so far, one text per line, as an editor would show it.
struct Typed {
  std::vector<std::string> lines{std::string()};

  void Add(KeySym keysym, const std::string& text) {
    if (keysym == XK_Return || keysym == XK_KP_Enter) {
      lines.emplace_back();
    } else if (keysym == XK_BackSpace) {
      if (!lines.back().empty()) lines.back().pop_back();
    } else if (keysym == XK_Tab) {
      lines.back() += "    ";
    } else {
      for (unsigned char c : text) lines.back() += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
  }
  void Draw(Display* d, Window w, GC gc, int top) const {
    XClearWindow(d, w);
    int y = top;
    const std::size_t first = lines.size() > 20 ? lines.size() - 20 : 0;
    for (std::size_t i = first; i < lines.size(); ++i, y += 16)
      XDrawString(d, w, gc, 8, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
    XFlush(d);
  }
};

void SetTitle(Display* d, Window w, const std::string& title) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  const int length = static_cast<int>(title.size());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, bytes, length);
  XChangeProperty(d, w, XA_WM_NAME, XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
}

void SetClass(Display* d, Window w, const std::string& className) {
  std::string name = className;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(d, w, &hint);
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == 0x1B) {
      out += "\\e";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

void LogKey(std::FILE* log, XKeyEvent& event, Typed& typed) {
  char buffer[32] = {};
  KeySym keysym = NoSymbol;
  const int n = XLookupString(&event, buffer, sizeof buffer, &keysym, nullptr);
  std::string text;
  if (const char32_t cp = kwimp::x11::CodePointForKeysym(keysym); cp != 0 && !(event.state & ControlMask))
    kwimp::text::AppendUtf8(text, cp);
  else
    text.assign(buffer, static_cast<std::size_t>(n));
  const char* name = XKeysymToString(keysym);
  std::string modifiers;
  if (event.state & ShiftMask) modifiers += 'S';
  if (event.state & ControlMask) modifiers += 'C';
  if (event.state & Mod1Mask) modifiers += 'A';
  if (event.state & LockMask) modifiers += 'L';
  std::fprintf(log, "%s\t%s\t%s\n", name ? name : "NoSymbol", Escaped(text).c_str(), modifiers.c_str());
  std::fflush(log);
  if (!(event.state & (ControlMask | Mod1Mask))) typed.Add(keysym, text);
}

// A dialog of the frame's own: a transient top-level window in the frame's window group.
struct FindDialog {
  Window window = 0;

  void Open(Display* d, Window frame) {
    if (window) return;
    const int screen = DefaultScreen(d);
    window = XCreateSimpleWindow(d, RootWindow(d, screen), 200, 200, 300, 80, 0, BlackPixel(d, screen),
                                 WhitePixel(d, screen));
    SetTitle(d, window, "Find");
    SetClass(d, window, "ClaWinDialog");
    XSetTransientForHint(d, window, frame);
    XWMHints hints{};
    hints.flags = InputHint | WindowGroupHint;
    hints.input = True;
    hints.window_group = frame;
    XSetWMHints(d, window, &hints);
    XSelectInput(d, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(d, window);
    XFlush(d);
  }
  void Close(Display* d, Window frame) {
    if (!window) return;
    XSetInputFocus(d, frame, RevertToParent, CurrentTime);
    XDestroyWindow(d, window);
    window = 0;
    XFlush(d);
  }
  // Opens on Ctrl+F in the frame, closes on Return in the dialog.
  void Follow(Display* d, Window frame, XKeyEvent& key) {
    const KeySym keysym = XLookupKeysym(&key, 0);
    if (window && key.window == window && (keysym == XK_Return || keysym == XK_KP_Enter)) {
      Close(d, frame);
    } else if (!window && (key.state & ControlMask) && keysym == XK_f) {
      Open(d, frame);
    }
  }
};

void Reload(Display* d, const Options& o, Window frame, const std::vector<Window>& children) {
  std::ifstream in(o.controlFile);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "title") {
      SetTitle(d, frame, value);
    } else if (key.rfind("child", 0) == 0) {
      const std::size_t index = std::strtoul(key.c_str() + 5, nullptr, 10);
      if (index >= 1 && index <= children.size()) SetTitle(d, children[index - 1], value);
    }
  }
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "fakeide: cannot open the X display\n");
    return 1;
  }
  std::FILE* log = options.logFile.empty() ? stdout : std::fopen(options.logFile.c_str(), "a");
  if (!log) {
    std::fprintf(stderr, "fakeide: cannot open %s\n", options.logFile.c_str());
    return 1;
  }

  std::unique_ptr<kwimp::conversation::Service> service;
  if (options.offerService) {
    service = kwimp::conversation::Offer(kIdeService, {}, [](const std::string&) {});
    if (!service)
      std::fprintf(stderr, "fakeide: %s is not offered: %s\n", kIdeService,
                   kwimp::conversation::IsOffered(kIdeService) ? "another process offers it already"
                                                              : "no private folder for the service");
  }

  struct sigaction sa {};
  sa.sa_handler = [](int) { reloadRequested = 1; };
  sigaction(SIGUSR1, &sa, nullptr);
  sa.sa_handler = [](int) { quitRequested = 1; };
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);

  const int screen = DefaultScreen(d);
  const Window frame = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, 640, 480, 0,
                                           BlackPixel(d, screen), WhitePixel(d, screen));
  SetTitle(d, frame, options.title);
  SetClass(d, frame, options.frameClass);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(d, frame, &hints);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, frame, &deleteWindow, 1);
  XSelectInput(d, frame, KeyPressMask | StructureNotifyMask | ExposureMask);
  GC gc = XCreateGC(d, frame, 0, nullptr);
  XSetForeground(d, gc, BlackPixel(d, screen));
  Typed typed;
  FindDialog dialog;

  std::vector<Window> children;
  int y = 0;
  for (const auto& [className, title] : options.children) {
    const Window child = XCreateSimpleWindow(d, frame, 0, y, 640, 40, 0, BlackPixel(d, screen),
                                             WhitePixel(d, screen));
    SetClass(d, child, className);
    if (!title.empty()) SetTitle(d, child, title);
    children.push_back(child);
    y += 40;
  }
  XMapSubwindows(d, frame);
  XMapWindow(d, frame);
  XFlush(d);

  pollfd connection{ConnectionNumber(d), POLLIN, 0};
  // The frame is drawn again once the keys that came in one burst are logged, not after every
  // key, so that drawing never holds up the log of a fast typist.
  bool redraw = false;
  while (!quitRequested) {
    if (reloadRequested) {
      reloadRequested = 0;
      Reload(d, options, frame, children);
    }
    if (XPending(d) == 0) {
      if (redraw) typed.Draw(d, frame, gc, y + 20);
      redraw = false;
      poll(&connection, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MapNotify && (event.xmap.window == frame || event.xmap.window == dialog.window)) {
      XSetInputFocus(d, event.xmap.window, RevertToParent, CurrentTime);
    } else if (event.type == Expose && event.xexpose.count == 0) {
      redraw = true;
    } else if (event.type == KeyPress) {
      LogKey(log, event.xkey, typed);
      if (options.dialogOnCtrlF) dialog.Follow(d, frame, event.xkey);
      redraw = true;
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    } else if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
    }
  }
  XFreeGC(d, gc);
  XDestroyWindow(d, frame);
  XCloseDisplay(d);
  if (log != stdout) std::fclose(log);
  return 0;
}
