#pragma once
// The Win32 stand-in IDE's windows: the frame with its MDI client and editor children, the
// embed editor, and the find dialog. One set per process.
#include <windows.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fakeide/editor.h"
#include "tests/fakeide/stand_in_files.h"

namespace kwimp::fakeide {

class IdeWindows {
 public:
  // Makes and shows the windows; false (with a message on stderr) when it cannot.
  bool Create(HINSTANCE instance, const StandInOptions& options, std::FILE* log);
  HWND Frame() const { return frame_; }

  // Every message that has arrived (the keys sent before a request included) is handled.
  void HandlePending();
  void Reload();
  bool Dump();

 private:
  static LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK EditorProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK EmbedProc(HWND w, UINT m, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK FindProc(HWND w, UINT m, WPARAM wp, LPARAM lp);

  bool RegisterClasses();
  bool RegisterWindowClass(const std::wstring& name, WNDPROC procedure, const wchar_t* cursor, int colour);
  bool RegisterEditorClass(const std::string& name);
  HWND CreateMdiChild(const std::string& className, const std::string& title, int place);
  void CreateEmbedEditor(const std::string& title);

  LRESULT Frame(HWND w, UINT m, WPARAM wp, LPARAM lp);
  LRESULT Editing(HWND w, UINT m, WPARAM wp, LPARAM lp);
  LRESULT Embed(HWND w, UINT m, WPARAM wp, LPARAM lp);
  LRESULT Finding(HWND w, UINT m, WPARAM wp, LPARAM lp);
  LRESULT EditorDefault(HWND w, UINT m, WPARAM wp, LPARAM lp) const;

  void EditorKey(HWND w, WPARAM vk);
  void EditorChar(HWND w, wchar_t unit);
  void Paint(HWND w);
  void OpenFind();
  void CloseFind();
  void FindNext();

  Editor& Current();
  void LogKey(WPARAM vk, bool inFind);
  void LogChar(const std::u32string& text, bool inFind);

  HINSTANCE instance_ = nullptr;
  const StandInOptions* options_ = nullptr;
  std::FILE* log_ = nullptr;
  UINT reloadMessage_ = 0;
  UINT dumpMessage_ = 0;
  HWND frame_ = nullptr;
  HWND client_ = nullptr;
  HWND embed_ = nullptr;
  HWND embedEditor_ = nullptr;
  HWND find_ = nullptr;
  std::vector<HWND> titled_;            // the MDI children, then the embed editor's window
  std::map<HWND, Editor> editors_;
  HWND current_ = nullptr;              // the editor that had the focus last
  wchar_t highSurrogate_ = 0;
  std::u32string search_;
  bool draining_ = false;
};

}  // namespace kwimp::fakeide
