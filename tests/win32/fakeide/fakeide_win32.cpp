// A stand-in for the IDE on Windows: a frame with the IDE's title and class names, an MDI client
// holding document windows titled with their paths, whose editors take the typing the way the
// IDE's editor does (see tests/fakeide/editor.h), and log every key they receive.
//
//   fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--embed TITLE] [--log FILE]
//           [--control FILE] [--dump FILE] [--no-service]
//   fakeide --send reload|dump TITLE
//   fakeide --client-rect TITLE
//   fakeide --move TITLE X Y
//
// --title and --class name the frame (by default "Clarion for Windows (MYAPP.APP)" and
// ClaWinFrame). Each --child is an MDI child window of that class and title, an editor of its
// own; the first is the active document, on top of the others. Without any there is one,
// CLAWIN0001 titled C:\DEMO\MAIN.CLW. --embed adds the IDE's embed
// editor: a top-level window owned by the frame, titled TITLE, holding an editor of the class
// ClaAslNonMDIClient, a ClaToolBar and seven ClaButton and ClaGraphic windows; it comes to the
// front. Children are never maximized, so the frame's title stays as given.
//
// Ctrl+F opens a find dialog: a top-level window titled "Find", owned by the frame, as the IDE's
// own dialogs are. What is typed there goes into its search text; Enter closes it and puts the
// caret after the next match, Esc closes it.
//
// While it runs it offers the IDE's local conversation "ClarionWin", which the tool opens and
// closes at once to learn that an IDE runs; it accepts no commands. --no-service leaves it out.
//
// Log (--log FILE, else standard output), one line per message, flushed at once:
// "key", a tab, the virtual key as 0xNN, a tab, the modifiers held (S Shift, C Ctrl, A Alt,
// L Caps Lock) for each key press; "char", a tab, the character (UTF-8; control characters as
// \xNN), a tab, the modifiers for each character. Lines of the find dialog end in a tab and "find".
//
// Requests are registered window messages to the frame (tests/win32/fakeide/stand_in_messages.h).
// Reload reads the control file: "title=TEXT" retitles the frame, "childN=TEXT" the Nth child
// (counting the --child windows from 1, then the embed editor's window), as switching documents
// in the IDE does; "text=TEXT" replaces the text of the editor that had the focus last ("\n" in
// TEXT is a line break) with the caret at its end. Dump, and the frame's closing, first handle
// every key that has arrived, then write that editor's text to the --dump file (lines joined by
// LF, no final LF) and its caret to FILE.caret ("LINE COLUMN", from 1); FILE is replaced at once,
// so a reader never sees half of it.
//
// --send makes the request to the running stand-in whose frame is titled TITLE, for drivers that
// are no Windows programs, and waits for the answer: exit 0 when it was done, 1 when not, 3 when
// no such frame is there. --client-rect prints the client area of any window titled TITLE in
// screen coordinates, "X Y WIDTH HEIGHT", for a driver that clicks into another program's window
// whose frame Wine draws inside the X window. --move puts the window titled TITLE at X, Y of
// the screen without activating it, where no window manager could (in Wine's own desktop).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/conversation.h"
#include "tests/fakeide/stand_in_files.h"
#include "tests/win32/fakeide/ide_windows.h"
#include "tests/win32/fakeide/stand_in_messages.h"
#include "platform/win32/utf16.h"

namespace {

using kwimp::fakeide::StandInOptions;

constexpr char kUsage[] =
    "usage: fakeide [--title TEXT] [--class CLASS] [--child CLASS=TITLE]... [--embed TITLE] [--log FILE]\n"
    "               [--control FILE] [--dump FILE] [--no-service]\n"
    "       fakeide --send reload|dump TITLE\n"
    "       fakeide --client-rect TITLE\n"
    "       fakeide --move TITLE X Y\n";

// The command line in UTF-8, whatever the system's code page.
std::vector<std::string> Arguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> out;
  for (int i = 0; i < argc; ++i) out.push_back(kwimp::win32::Narrow(argv[i]));
  LocalFree(argv);
  return out;
}

bool ParseOptions(const std::vector<std::string>& args, StandInOptions& o) {
  o.title = "Clarion for Windows (MYAPP.APP)";
  if (args.empty() || !ParseStandInOptions({args.begin() + 1, args.end()}, o, true)) return false;
  if (o.children.empty()) o.children = {{"CLAWIN0001", "C:\\DEMO\\MAIN.CLW"}};
  return true;
}

int SendRequest(const std::string& verb, const std::string& title) {
  const wchar_t* name = verb == "reload" ? kwimp::fakeide::kReloadMessage
                        : verb == "dump"  ? kwimp::fakeide::kDumpMessage
                                          : nullptr;
  if (!name) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const HWND frame = FindWindowW(nullptr, kwimp::win32::Widen(title).c_str());
  if (!frame) {
    std::fprintf(stderr, "fakeide: no stand-in titled %s\n", title.c_str());
    return 3;
  }
  DWORD_PTR answer = 0;
  // Waits for the answer rather than giving up on an editor that seems hung: on a loaded machine
  // a dump request was refused while the editor was still answering its keys.
  const bool sent = SendMessageTimeoutW(frame, RegisterWindowMessageW(name), 0, 0, SMTO_NORMAL, 30000, &answer) != 0;
  return sent && answer == 1 ? 0 : 1;
}

int PrintClientRect(const std::string& title) {
  const HWND window = FindWindowW(nullptr, kwimp::win32::Widen(title).c_str());
  RECT r{};
  POINT origin{0, 0};
  if (!window || !GetClientRect(window, &r) || !ClientToScreen(window, &origin)) {
    std::fprintf(stderr, "fakeide: no window titled %s\n", title.c_str());
    return 3;
  }
  std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, r.right - r.left, r.bottom - r.top);
  return 0;
}

int MoveWindow(const std::string& title, const std::string& x, const std::string& y) {
  const HWND window = FindWindowW(nullptr, kwimp::win32::Widen(title).c_str());
  if (!window) {
    std::fprintf(stderr, "fakeide: no window titled %s\n", title.c_str());
    return 3;
  }
  const bool moved = SetWindowPos(window, nullptr, std::atoi(x.c_str()), std::atoi(y.c_str()), 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
  return moved ? 0 : 1;
}

}  // namespace

int main() {
  const std::vector<std::string> args = Arguments();
  if (args.size() == 4 && args[1] == "--send") return SendRequest(args[2], args[3]);
  if (args.size() == 3 && args[1] == "--client-rect") return PrintClientRect(args[2]);
  if (args.size() == 5 && args[1] == "--move") return MoveWindow(args[2], args[3], args[4]);
  StandInOptions options;
  if (!ParseOptions(args, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::FILE* log = options.logFile.empty() ? stdout : _wfopen(kwimp::win32::Widen(options.logFile).c_str(), L"ab");
  if (!log) {
    std::fprintf(stderr, "fakeide: cannot open %s\n", options.logFile.c_str());
    return 1;
  }

  std::unique_ptr<kwimp::conversation::Service> service;
  if (options.offerService) service = kwimp::fakeide::OfferIdeService();

  kwimp::fakeide::IdeWindows ide;
  if (!ide.Create(GetModuleHandleW(nullptr), options, log)) return 1;
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  service.reset();
  if (log != stdout) std::fclose(log);
  return 0;
}
