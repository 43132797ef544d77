/*
 * Checks the Win32 window system against real windows: a small tree that the fixture builds anew
 * for each test and, for questions across processes, the windows of a helper program. The plain
 * Win32 handles from creation or lookup are the expected values, and W() turns them into the
 * interface's handle type. The fixture's windows belong to the test's own thread, so changes of
 * the foreground are awaited with WaitUntil, which dispatches their messages. Several tests also
 * ask about destroyed windows and kNoWindow, which must give empty or false answers.
 */
#include "platform/win32/win32_window_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/utf16.h"
#include "tests/win32/backend/helper_process.h"

namespace kwimp::win32 {
namespace {

using window_system::kNoWindow;
using window_system::WindowHandle;
using testing::HelperProcess;
using testing::WaitUntil;

// A null HWND becomes the handle value 0, which the pair table below uses for "no window".
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// Windows of this test: a frame with a child that has a child of its own, a second child, and
// a dialog the frame owns.
class OwnWindows : public ::testing::Test {
 protected:
  static HWND Make(const std::wstring& className, const std::wstring& title, DWORD style, HWND parent, int x = 0,
                   int y = 0, int width = 50, int height = 50) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    // The result goes unchecked because later tests register the same class names again. That call
    // fails, and CreateWindowExW uses the class that is still registered.
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, className.c_str(), title.c_str(), style, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }

  void SetUp() override {
    // This position and size must come back from ScreenRect, so a change here has to be made there
    // too.
    frame = Make(L"KwimpTestFrame", L"Test frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 40, 30, 400, 300);
    childA = Make(L"ClaAslNonMDIClient", L"A", WS_CHILD | WS_VISIBLE, frame);
    grandchild = Make(L"ClaButton", L"", WS_CHILD | WS_VISIBLE, childA);
    childB = Make(L"ClaToolBar", L"B", WS_CHILD | WS_VISIBLE, frame);
    // With WS_POPUP the parent argument makes `frame` the owner, not the parent. The dialog
    // therefore has to stay out of the frame's descendants.
    dialog = Make(L"KwimpTestDialog", L"Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, frame);
    ASSERT_TRUE(frame && childA && grandchild && childB && dialog);
  }

  void TearDown() override {
    // The dialog goes first, since destroying its owner would already take it along. The child
    // windows go with `frame`.
    DestroyWindow(dialog);
    DestroyWindow(frame);
  }

  Win32WindowSystem windows;
  HWND frame = nullptr, childA = nullptr, grandchild = nullptr, childB = nullptr, dialog = nullptr;
};

TEST_F(OwnWindows, DescendantsComeDepthFirstInCreationOrder) {
  // `grandchild` was created before `childB` and lies under `childA`, so it comes between the two:
  // a walk level by level would put it last.
  EXPECT_EQ(windows.Descendants(W(frame)), (std::vector<WindowHandle>{W(childA), W(grandchild), W(childB)}));
  EXPECT_EQ(windows.Descendants(W(childB)), std::vector<WindowHandle>{});
  EXPECT_EQ(windows.Descendants(kNoWindow), std::vector<WindowHandle>{});
  EXPECT_EQ(windows.ClassName(W(childA)), "ClaAslNonMDIClient");
  EXPECT_EQ(windows.ClassName(W(grandchild)), "ClaButton");
  // The list also holds windows of other programs, so the test looks for single handles in it and
  // does not compare the whole.
  const auto top = windows.TopLevelWindows();
  EXPECT_NE(std::find(top.begin(), top.end(), W(frame)), top.end());
  EXPECT_EQ(std::find(top.begin(), top.end(), W(childA)), top.end());
}

// `count` grinning faces: characters beyond the basic plane, two UTF-16 units each.
std::wstring Faces(std::size_t count) {
  std::wstring out;
  for (std::size_t i = 0; i < count; ++i) out += L"\U0001F600";
  return out;
}
std::string FacesUtf8(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "\xF0\x9F\x98\x80";
  return out;
}

TEST_F(OwnWindows, TitlesAndClassNamesAreUtf8AndCut) {
  struct Case {
    std::wstring title;
    std::string expected;
  };
  // The long title has 2100 faces, which are 4200 UTF-16 units and 8400 bytes of UTF-8. A limit
  // counted in units or bytes would keep fewer faces than kMaxTitle.
  const Case cases[] = {
      {L"Fen\u00EAtre \u2713 \u65E5\u672C \U0001F600", "Fen\xC3\xAAtre \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
      {L"", ""},
      {Faces(2100), FacesUtf8(window_system::kMaxTitle)},  // cut by characters, not units
  };
  for (const Case& c : cases) {
    SetWindowTextW(frame, c.title.c_str());
    // On failure the message shows the first 20 units, which for the long title are 10 whole faces
    // with no pair split.
    EXPECT_EQ(windows.Title(W(frame)), c.expected) << Narrow(c.title.substr(0, 20));
  }
  const std::wstring longName(255, L'k');
  const HWND longClass = Make(longName, L"", WS_CHILD, frame);
  ASSERT_TRUE(longClass);
  EXPECT_EQ(windows.ClassName(W(longClass)), std::string(window_system::kMaxText, 'k'));
  DestroyWindow(longClass);
  // The handle is stale from here on, and both text queries must answer with an empty string.
  EXPECT_EQ(windows.Title(W(longClass)), "");
  EXPECT_EQ(windows.ClassName(W(longClass)), "");
}

TEST_F(OwnWindows, ParentsOwnersAndTheDesktop) {
  EXPECT_EQ(windows.Parent(W(grandchild)), W(childA));
  EXPECT_EQ(windows.Parent(W(childA)), W(frame));
  EXPECT_EQ(windows.Parent(W(frame)), kNoWindow);
  // An owned dialog is top-level: its owner is no parent.
  EXPECT_EQ(windows.Parent(W(dialog)), kNoWindow);
  // Owner and parent are separate answers: the dialog has an owner and no parent, while the frame
  // has neither.
  EXPECT_EQ(windows.Owner(W(dialog)), W(frame));
  EXPECT_EQ(windows.Owner(W(frame)), kNoWindow);
  EXPECT_EQ(windows.FirstChild(W(frame)), W(childA));
  EXPECT_EQ(windows.FirstChild(W(childB)), kNoWindow);
  EXPECT_EQ(windows.Desktop(), W(GetDesktopWindow()));
  EXPECT_NE(windows.FirstChild(windows.Desktop()), kNoWindow);
  // The rectangle holds left, top, width and height, the same four numbers that SetUp passed, and
  // not the right and bottom edges (440 and 330).
  EXPECT_EQ(windows.ScreenRect(W(frame)), (window_system::Rect{40, 30, 400, 300}));
  EXPECT_EQ(windows.ScreenRect(kNoWindow), window_system::Rect{});
}

// Whether `upper` comes before `lower` in the stacking order of the top-level windows.
bool Above(HWND upper, HWND lower) {
  // The walk goes from the top of the stacking order downwards, so whichever window it meets first
  // is the higher one. If it meets neither, the answer is false.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == upper) return true;
    if (w == lower) return false;
  }
  return false;
}

TEST_F(OwnWindows, TopmostBandAndActivation) {
  // A frame that owns no window: Wine 8 leaves a window that owns others (even hidden ones) out
  // of the band and puts the owned ones in instead; Windows takes them all.
  const HWND alone = Make(L"KwimpTestAlone", L"alone", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  const HWND aloneChild = Make(L"KwimpTestChild", L"", WS_CHILD | WS_VISIBLE, alone);
  // A window made later lies above it, until it goes into the topmost band.
  const HWND later = Make(L"KwimpTestLater", L"later", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  // Fixes the starting order, so that the reversed order after SetTopmost can be put down to that
  // call.
  ASSERT_TRUE(Above(later, alone));
  EXPECT_TRUE(windows.SetTopmost(W(aloneChild), true));  // a child window's frame goes into the band
  EXPECT_TRUE(Above(alone, later));
  // HWND_TOP raises an ordinary window just to the top of the ordinary ones, so `later` must still
  // lie below `alone`.
  SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(Above(alone, later));  // the band stays above ordinary windows
  EXPECT_TRUE(windows.SetTopmost(W(alone), false));
  // A window that leaves the band lands above the ordinary ones, so `later` has to be raised
  // again. It can pass `alone` only if that window has really left the band.
  SetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(Above(later, alone));
  DestroyWindow(later);
  DestroyWindow(alone);
  ShowWindow(dialog, SW_HIDE);
  EXPECT_FALSE(windows.SetTopmost(W(dialog), true));  // not on the screen
  EXPECT_FALSE(windows.SetTopmost(W(alone), true));   // gone
  EXPECT_FALSE(windows.SetTopmost(kNoWindow, true));

  // Starting from a minimized frame, and naming a child of it, one call has to find the top-level
  // window, restore it and bring it to the front.
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_TRUE(windows.Activate(W(childB)));
  EXPECT_TRUE(WaitUntil([&] { return windows.Foreground() == W(frame); })) << windows.Foreground();
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_EQ(windows.FocusedTopLevel(), W(frame));
  EXPECT_FALSE(windows.Activate(kNoWindow));
}

TEST_F(OwnWindows, ApplicationsAcrossProcesses) {
  HelperProcess helper(L"windows");
  ASSERT_TRUE(helper.Started());
  const HWND helperFrame = helper.Frame();
  // Window() waits for the dialog separately, as finding the frame does not prove that the dialog
  // is open yet.
  const HWND helperDialog = helper.Window(L"KwimpHelperDialog");
  ASSERT_TRUE(helperFrame && helperDialog);
  const HWND helperChild = FindWindowExW(helperFrame, nullptr, L"ClaWinHelperChild", nullptr);
  ASSERT_TRUE(helperChild);

  EXPECT_EQ(windows.Title(W(helperFrame)), "Helper \xCE\xA9 \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(windows.Descendants(W(helperFrame)), std::vector<WindowHandle>{W(helperChild)});
  EXPECT_EQ(windows.ClassName(W(helperChild)), "ClaWinHelperChild");
  EXPECT_EQ(windows.Title(W(helperChild)), "C:\\DEMO\\MAIN.CLW");
  EXPECT_EQ(windows.Owner(W(helperDialog)), W(helperFrame));

  EXPECT_TRUE(windows.BelongsToThisProcess(W(frame)));
  EXPECT_TRUE(windows.BelongsToThisProcess(W(grandchild)));
  EXPECT_FALSE(windows.BelongsToThisProcess(W(helperFrame)));
  EXPECT_FALSE(windows.BelongsToThisProcess(kNoWindow));

  struct Pair {
    HWND a, b;
    bool same;
    const char* what;
  };
  const Pair pairs[] = {
      {grandchild, frame, true, "a child and its frame"},
      {dialog, childB, true, "an owned dialog and a child of its owner"},
      {helperDialog, helperChild, true, "the same in another process"},
      {helperFrame, frame, false, "two processes"},
      {helperChild, grandchild, false, "children in two processes"},
      {helperFrame, nullptr, false, "no window"},
  };
  // Asking in both orders checks that the answer does not depend on which window comes first.
  for (const Pair& p : pairs) {
    EXPECT_EQ(windows.SameApplication(W(p.a), W(p.b)), p.same) << p.what;
    EXPECT_EQ(windows.SameApplication(W(p.b), W(p.a)), p.same) << p.what;
  }

  // Activation across processes, both ways.
  EXPECT_TRUE(windows.Activate(W(helperChild)));
  // Activate's return value is not enough here: the change of foreground is awaited, with messages
  // handled meanwhile.
  EXPECT_TRUE(WaitUntil([&] { return windows.Foreground() == W(helperFrame); })) << windows.Foreground();
  EXPECT_TRUE(windows.Activate(W(frame)));
  EXPECT_TRUE(WaitUntil([&] { return windows.Foreground() == W(frame); })) << windows.Foreground();

  // Close() waits for the helper to end, so both handles are dead afterwards. Two windows that
  // shared a process must then no longer count as one application.
  helper.Close();
  EXPECT_EQ(windows.Title(W(helperFrame)), "");
  EXPECT_FALSE(windows.SameApplication(W(helperFrame), W(helperChild)));
}

}  // namespace
}  // namespace kwimp::win32
