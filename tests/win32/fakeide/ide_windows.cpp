/*
 * Plays the IDE's windows on one thread: it builds them, feeds key messages into an Editor object
 * for the window that received them, draws the result and logs the input. The window procedures
 * are static and reach the members through one global pointer, so Create must set that before it
 * makes a window. current_ follows the editor that last had the focus or took input, and reload,
 * dump, search and the return from the find dialog work on that one. The find dialog shares the
 * character handling and painting of the editors but keeps its text apart, so typing there leaves
 * current_ alone.
 */
#include "tests/win32/fakeide/ide_windows.h"

#include <algorithm>

#include "platform/text.h"
#include "tests/fakeide/stand_in_files.h"
#include "tests/win32/fakeide/stand_in_messages.h"
#include "platform/win32/utf16.h"

namespace kwimp::fakeide {
namespace {

using win32::Widen;

IdeWindows* ide = nullptr;  // the one set of windows, for the window procedures

constexpr wchar_t kEmbedClass[] = L"ClaWinEmbed";
constexpr wchar_t kFindClass[] = L"KwimpStandInFind";
constexpr int kLineHeight = 16;
constexpr int kMargin = 8;
constexpr std::size_t kVisibleLines = 24;
constexpr int kChildWidth = 560;
constexpr int kChildHeight = 380;
// The embed editor's window holds exactly these below its editor and tool bar, as the IDE's does.
constexpr int kEmbedButtons = 7;

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole; a tab becomes \x09 and a
// line feed \x0a, so neither can break the log's tab-separated, one-line form. The loop variable
// is unsigned because as plain char those high bytes could compare as negative and be escaped too.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// GetKeyState gives the state as of the message being handled, not of the keyboard right now, so
// the log stays right when keys are handled late. A negative result means the key is down; Caps
// Lock is read from the low bit, which says whether it is switched on.
std::string Modifiers() {
  std::string out;
  if (GetKeyState(VK_SHIFT) < 0) out += 'S';
  if (GetKeyState(VK_CONTROL) < 0) out += 'C';
  if (GetKeyState(VK_MENU) < 0) out += 'A';
  if (GetKeyState(VK_CAPITAL) & 1) out += 'L';
  return out;
}

std::optional<EditKey> EditKeyFor(WPARAM vk) {
  switch (vk) {
    case VK_RETURN: return EditKey::kReturn;
    case VK_BACK: return EditKey::kBackspace;
    case VK_DELETE: return EditKey::kDelete;
    case VK_TAB: return EditKey::kTab;
    case VK_HOME: return EditKey::kHome;
    case VK_END: return EditKey::kEnd;
    case VK_LEFT: return EditKey::kLeft;
    case VK_RIGHT: return EditKey::kRight;
    case VK_UP: return EditKey::kUp;
    case VK_DOWN: return EditKey::kDown;
    default: return std::nullopt;
  }
}

// A line as drawn: a tab takes the blanks up to the next stop of four.
std::wstring Drawable(const std::u32string& s, std::size_t upTo) {
  std::string utf8;
  std::size_t column = 0;
  for (std::size_t i = 0; i < s.size() && i < upTo; ++i) {
    if (s[i] == U'\t') {
      // At column 5 this gives 3 blanks, up to column 8; at column 4 it gives a full 4, so a tab
      // is never drawn with no width.
      const std::size_t blanks = 4 - column % 4;
      utf8.append(blanks, ' ');
      column += blanks;
    } else {
      text::AppendUtf8(utf8, s[i]);
      ++column;
    }
  }
  return Widen(utf8);
}

// Tells the document windows, made by CreateMDIWindowW, from the embed editor, a plain child
// window that shares their window procedure but needs another default one.
bool IsMdiChild(HWND w) { return (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

}  // namespace

// Keeps pointers to options and log, so both must outlive the windows. A false result follows a
// failed class registration, frame or document window, and the caller gives up then.
bool IdeWindows::Create(HINSTANCE instance, const StandInOptions& options, std::FILE* log) {
  // CreateWindowExW calls the window procedures before it returns, so this pointer and instance_
  // must be set first; the frame's WM_CREATE uses both.
  ide = this;
  instance_ = instance;
  options_ = &options;
  log_ = log;
  reloadMessage_ = RegisterWindowMessageW(kReloadMessage);
  dumpMessage_ = RegisterWindowMessageW(kDumpMessage);
  if (!RegisterClasses()) return false;
  frame_ = CreateWindowExW(0, Widen(options.frameClass).c_str(), Widen(options.title).c_str(),
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 640, 480, nullptr, nullptr, instance,
                           nullptr);
  // client_ is filled in by the frame's WM_CREATE, which has already run inside the call above.
  if (!frame_ || !client_) {
    std::fprintf(stderr, "fakeide: cannot make the frame (error %lu)\n", GetLastError());
    return false;
  }
  // The window system lists the children from the top, as the IDE's active document comes
  // first: the first --child is made last, on top of the others.
  titled_.resize(options.children.size());
  // The index is unsigned, so it is tested before it is lowered: with two children the body runs
  // for 1 and then 0. titled_ still ends up in the order of the options, which the control file's
  // numbering relies on.
  for (std::size_t i = options.children.size(); i-- > 0;) {
    const auto& [className, title] = options.children[i];
    titled_[i] = CreateMdiChild(className, title, static_cast<int>(i));
    if (!titled_[i]) {
      std::fprintf(stderr, "fakeide: cannot make the child %s (error %lu)\n", className.c_str(), GetLastError());
      return false;
    }
  }
  ShowWindow(frame_, SW_SHOWNORMAL);
  UpdateWindow(frame_);
  if (!titled_.empty()) SendMessageW(client_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(titled_.front()), 0);
  // Comes after the documents so that its window takes the last place in titled_.
  if (options.embedTitle) CreateEmbedEditor(*options.embedTitle);
  SetForegroundWindow(embed_ ? embed_ : frame_);
  return true;
}

// Stops at the first class that fails. The tool bar, button and graphic classes use the system's
// default procedure, since they have to be present but do nothing. The classes of document windows
// are registered as each child is made.
bool IdeWindows::RegisterClasses() {
  return RegisterWindowClass(Widen(options_->frameClass), FrameProc, IDC_ARROW, COLOR_APPWORKSPACE) &&
         RegisterWindowClass(L"ClaToolBar", DefWindowProcW, IDC_ARROW, COLOR_BTNFACE) &&
         RegisterWindowClass(L"ClaButton", DefWindowProcW, IDC_ARROW, COLOR_BTNFACE) &&
         RegisterWindowClass(L"ClaGraphic", DefWindowProcW, IDC_ARROW, COLOR_BTNFACE) &&
         RegisterWindowClass(kEmbedClass, EmbedProc, IDC_ARROW, COLOR_BTNFACE) &&
         RegisterWindowClass(kFindClass, FindProc, IDC_ARROW, COLOR_WINDOW) && RegisterEditorClass("ClaAslNonMDIClient");
}

bool IdeWindows::RegisterWindowClass(const std::wstring& name, WNDPROC procedure, const wchar_t* cursor, int colour) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.hInstance = instance_;
  c.hCursor = LoadCursorW(nullptr, cursor);
  // Windows takes a system colour number plus one in place of a brush; without the one, colour 0
  // would read as no brush at all.
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
  c.lpszClassName = name.c_str();
  return RegisterClassExW(&c) != 0;
}

// Several children may share a class; a class name is registered once.
bool IdeWindows::RegisterEditorClass(const std::string& name) {
  // The error code is read straight after the failed registration, before another call can replace
  // it.
  return RegisterWindowClass(Widen(name), EditorProc, IDC_IBEAM, COLOR_WINDOW) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Not maximized: a maximized child would add its title to the frame's, which the tracking reads.
HWND IdeWindows::CreateMdiChild(const std::string& className, const std::string& title, int place) {
  if (!RegisterEditorClass(className)) return nullptr;
  const int offset = 20 * place;
  HWND child = CreateMDIWindowW(Widen(className).c_str(), Widen(title).c_str(), WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                offset, offset, kChildWidth, kChildHeight, client_, instance_, 0);
  // The entry is added once the handle is known, so messages that arrive during creation find no
  // editor yet; Paint allows for that.
  if (child) editors_.emplace(child, Editor(kVisibleLines));
  return child;
}

// A window of its own, owned by the frame: the editor, the tool bar, then buttons and graphics.
void IdeWindows::CreateEmbedEditor(const std::string& title) {
  // Shown once whole, so that nobody sees it in front without its children.
  embed_ = CreateWindowExW(0, kEmbedClass, Widen(title).c_str(), WS_OVERLAPPEDWINDOW, 120, 120, 600,
                           420, frame_, nullptr, instance_, nullptr);
  if (!embed_) return;
  embedEditor_ = CreateWindowExW(0, L"ClaAslNonMDIClient", L"", WS_CHILD | WS_VISIBLE, 0, 30, 600, 330, embed_,
                                 nullptr, instance_, nullptr);
  editors_.emplace(embedEditor_, Editor(kVisibleLines));
  CreateWindowExW(0, L"ClaToolBar", L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 28, embed_, nullptr, instance_, nullptr);
  // Even places are buttons and odd ones graphics, so seven windows make four buttons and three
  // graphics, starting and ending with a button.
  for (int i = 0; i < kEmbedButtons; ++i)
    CreateWindowExW(0, i % 2 ? L"ClaGraphic" : L"ClaButton", L"", WS_CHILD | WS_VISIBLE, 4 + 60 * i, 362, 56, 24,
                    embed_, nullptr, instance_, nullptr);
  // With two documents this window is number 3 in the control file.
  titled_.push_back(embed_);
  ShowWindow(embed_, SW_SHOWNORMAL);
  SetFocus(embedEditor_);
}

// Empties the thread's message queue so that a dump shows the keys that came before it. A message
// handled here may be a close or another dump request, which calls this again; draining_ makes the
// inner call return at once and leaves the rest to the outer loop.
void IdeWindows::HandlePending() {
  if (draining_) return;
  draining_ = true;
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    // Taking WM_QUIT out of the queue here would hide it from the main loop, which would then wait
    // for ever, so it is posted again.
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // This posts a WM_CHAR for a key press that yields a character, and the same loop picks it up,
    // so a key and its character are both handled before the loop ends.
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  draining_ = false;
}

void IdeWindows::Reload() {
  const ControlRequest request = ReadControlFile(PathFromUtf8(options_->controlFile));
  if (request.title) SetWindowTextW(frame_, Widen(*request.title).c_str());
  // Numbers count from 1, so child2 is titled_[1]; a number beyond the last window is passed over.
  for (const auto& [index, title] : request.children)
    if (index <= titled_.size()) SetWindowTextW(titled_[index - 1], Widen(title).c_str());
  if (request.text) {
    // Current() may choose a new current_, so it has to run before the line below uses the handle.
    Current().SetText(*request.text);
    if (current_) InvalidateRect(current_, nullptr, TRUE);
  }
}

// False without a dump file or when writing fails; the frame passes that on as answer 0, which the
// requesting side reports as not done.
bool IdeWindows::Dump() {
  if (options_->dumpFile.empty()) return false;
  if (WriteDump(Current(), PathFromUtf8(options_->dumpFile))) return true;
  std::fprintf(stderr, "fakeide: cannot write %s\n", options_->dumpFile.c_str());
  return false;
}

// Before any editor has had the focus, the embed editor is preferred and then the first document.
// With no window at all the lookup creates an entry under the null handle, so callers get a usable
// reference but must check current_ before they redraw.
Editor& IdeWindows::Current() {
  if (!current_ || !editors_.contains(current_))
    current_ = embedEditor_ ? embedEditor_ : (titled_.empty() ? nullptr : titled_.front());
  return editors_[current_];
}

LRESULT CALLBACK IdeWindows::FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ide->Frame(w, m, wp, lp); }
LRESULT CALLBACK IdeWindows::EditorProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ide->Editing(w, m, wp, lp); }
LRESULT CALLBACK IdeWindows::EmbedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ide->Embed(w, m, wp, lp); }
LRESULT CALLBACK IdeWindows::FindProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ide->Finding(w, m, wp, lp); }

LRESULT IdeWindows::Frame(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Registered messages get their numbers at run time, so they cannot be case labels and are
  // compared before the switch. Reload answers 1 whatever the control file held.
  if (m == reloadMessage_) {
    Reload();
    return 1;
  }
  if (m == dumpMessage_) {
    HandlePending();
    return Dump() ? 1 : 0;
  }
  switch (m) {
    case WM_CREATE: {
      // No window menu is given, and the document windows get child identifiers from 1000 up.
      CLIENTCREATESTRUCT ccs{nullptr, 1000};
      client_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, w,
                                nullptr, instance_, &ccs);
      // -1 makes the system abandon the frame, so CreateWindowExW returns null and Create reports
      // the failure.
      return client_ ? 0 : -1;
    }
    case WM_CLOSE:
      // Keys sent before the close are part of the text the exit dump shows.
      HandlePending();
      Dump();
      DestroyWindow(w);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // Not DefWindowProcW: an MDI frame needs this one to work with its client window, for
      // instance to hand on the focus.
      return DefFrameProcW(w, client_, m, wp, lp);
  }
}

LRESULT IdeWindows::EditorDefault(HWND w, UINT m, WPARAM wp, LPARAM lp) const {
  return IsMdiChild(w) ? DefMDIChildProcW(w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

// Key presses and focus changes go on to the default procedure after their own handling, because
// Alt shortcuts and MDI activation depend on it. Characters, clicks and painting end here.
LRESULT IdeWindows::Editing(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      LogKey(wp, false);
      EditorKey(w, wp);
      break;
    case WM_CHAR:
      EditorChar(w, static_cast<wchar_t>(wp));
      return 0;
    case WM_SETFOCUS:
      current_ = w;
      break;
    case WM_LBUTTONDOWN:
      // A plain child window such as the embed editor does not get the focus from a click by
      // itself.
      SetFocus(w);
      return 0;
    case WM_PAINT:
      Paint(w);
      return 0;
    case WM_CLOSE:
      // The document windows stay: the tests count on them.
      return 0;
    default:
      break;
  }
  return EditorDefault(w, m, wp, lp);
}

void IdeWindows::EditorKey(HWND w, WPARAM vk) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  // AltGr arrives as Ctrl and Alt together, so Alt is ruled out to keep AltGr+F from opening the
  // dialog.
  if (ctrl && !alt && vk == 'F') {
    OpenFind();
    return;
  }
  const auto edit = EditKeyFor(vk);
  if (!edit || alt) return;
  // A posted key can reach a window without the focus; the editor that took it becomes the one
  // dumps read.
  current_ = w;
  editors_[w].Press(*edit, ctrl);
  InvalidateRect(w, nullptr, TRUE);
}

// Control characters come with the keys the editor handles itself (Enter, Tab, Backspace) or
// with shortcuts; a character outside the first plane comes as two units.
void IdeWindows::EditorChar(HWND w, wchar_t unit) {
  // The first half of a pair is only held, so the log and the editor get one whole character. For
  // D83D DE00 the sum below is 0x10000 + 0xF400 + 0x200 = 0x1F600. A second half with none held is
  // dropped, and any other character discards a held first half.
  if (unit >= 0xD800 && unit < 0xDC00) {
    highSurrogate_ = unit;
    return;
  }
  char32_t c = unit;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!highSurrogate_) return;
    c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  highSurrogate_ = 0;
  // Logged before the filter below, so Enter shows up as \x0d in the log though the editor took it
  // as a key press. If that character were typed as well, Enter would act twice.
  LogChar(std::u32string(1, c), w == find_);
  if (c < 0x20 || c == 0x7F) return;
  if (w == find_) {
    search_ += c;
    InvalidateRect(find_, nullptr, TRUE);
    return;
  }
  current_ = w;
  editors_[w].Type(c);
  InvalidateRect(w, nullptr, TRUE);
}

// BeginPaint and EndPaint must run even when there is nothing to draw, as they mark the window as
// painted; otherwise WM_PAINT would keep coming. A window with no editor yet gets its background
// alone.
void IdeWindows::Paint(HWND w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  if (w == find_) {
    const std::wstring shown = L"Find what: " + Drawable(search_, search_.size());
    TextOutW(dc, kMargin, 12, shown.c_str(), static_cast<int>(shown.size()));
  } else if (const auto e = editors_.find(w); e != editors_.end()) {
    const auto& lines = e->second.Lines();
    const auto caret = e->second.CaretAt();
    int y = 4;
    for (std::size_t i = e->second.TopLine(); i < lines.size() && i < e->second.TopLine() + kVisibleLines;
         ++i, y += kLineHeight) {
      const std::wstring shown = Drawable(lines[i], lines[i].size());
      TextOutW(dc, kMargin, y, shown.c_str(), static_cast<int>(shown.size()));
      if (i != caret.line) continue;
      // The font's characters differ in width, so the caret's place is measured from the text
      // before it, with tabs expanded from the line's start just as in the drawn line.
      const std::wstring before = Drawable(lines[i], caret.column);
      SIZE size{};
      GetTextExtentPoint32W(dc, before.c_str(), static_cast<int>(before.size()), &size);
      MoveToEx(dc, kMargin + size.cx, y, nullptr);
      LineTo(dc, kMargin + size.cx, y + kLineHeight - 2);
    }
  }
  EndPaint(w, &ps);
}

LRESULT IdeWindows::Embed(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // The default handling would put the focus on the window itself, where keys reach no editor.
  // embedEditor_ is still null while the window is being made.
  if (m == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && embedEditor_) {
    SetFocus(embedEditor_);
    return 0;
  }
  if (m == WM_CLOSE) return 0;  // it stays as long as the frame
  return DefWindowProcW(w, m, wp, lp);
}

void IdeWindows::OpenFind() {
  // One dialog at a time: a second Ctrl+F leaves the open one and its search text as they are.
  if (find_) return;
  search_.clear();
  find_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kFindClass, L"Find", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                          200, 200, 320, 80, frame_, nullptr, instance_, nullptr);
  if (!find_) return;
  SetForegroundWindow(find_);
  SetFocus(find_);
}

void IdeWindows::CloseFind() {
  // The top-level window around the last used editor, which is the frame for a document and the
  // embed window for its editor; the frame serves when there is none.
  HWND back = current_ && GetAncestor(current_, GA_ROOT) ? GetAncestor(current_, GA_ROOT) : frame_;
  DestroyWindow(find_);
  find_ = nullptr;
  SetForegroundWindow(back);
  if (current_) SetFocus(current_);
}

// From the caret on, line by line; the caret goes after the match.
void IdeWindows::FindNext() {
  if (search_.empty()) return;
  Editor& editor = Current();
  const auto& lines = editor.Lines();
  const auto caret = editor.CaretAt();
  for (std::size_t line = caret.line; line < lines.size(); ++line) {
    const std::size_t at = lines[line].find(search_, line == caret.line ? caret.column : 0);
    if (at == std::u32string::npos) continue;
    editor.MoveCaret({line, at + search_.size()});
    InvalidateRect(current_, nullptr, TRUE);
    return;
  }
}

LRESULT IdeWindows::Finding(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_KEYDOWN:
      LogKey(wp, true);
      if (wp == VK_ESCAPE) {
        CloseFind();
      } else if (wp == VK_RETURN) {
        FindNext();
        CloseFind();
      } else if (wp == VK_BACK && !search_.empty()) {
        // search_ holds whole code points, so one Backspace removes one character even outside the
        // first plane. The control character that follows the key is dropped in EditorChar.
        search_.pop_back();
        InvalidateRect(w, nullptr, TRUE);
      }
      return 0;
    case WM_CHAR:
      EditorChar(w, static_cast<wchar_t>(wp));
      return 0;
    case WM_PAINT:
      Paint(w);
      return 0;
    case WM_CLOSE:
      // The default handling would destroy the window but leave find_ set, and OpenFind would then
      // refuse to open another.
      CloseFind();
      return 0;
    default:
      return DefWindowProcW(w, m, wp, lp);
  }
}

// The modifier field is written even when empty, so the find mark keeps its place: Enter in the
// dialog gives key, 0x0D, an empty field, find. The flush lets a test read the line while the
// program runs.
void IdeWindows::LogKey(WPARAM vk, bool inFind) {
  std::fprintf(log_, "key\t0x%02X\t%s%s\n", static_cast<unsigned>(vk), Modifiers().c_str(), inFind ? "\tfind" : "");
  std::fflush(log_);
}

void IdeWindows::LogChar(const std::u32string& text, bool inFind) {
  std::string utf8;
  for (char32_t c : text) text::AppendUtf8(utf8, c);
  std::fprintf(log_, "char\t%s\t%s%s\n", Escaped(utf8).c_str(), Modifiers().c_str(), inFind ? "\tfind" : "");
  std::fflush(log_);
}

}  // namespace kwimp::fakeide
