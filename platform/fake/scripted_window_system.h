#pragma once
// A window system for tests: a tree of scripted windows with titles, classes and rectangles, a
// settable foreground window, and a record of every activation and topmost change. Windows
// belong to scripted processes (0: unknown; kThisProcess: the process under test).
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/window_system.h"

namespace kwimp::fake {

class ScriptedWindowSystem final : public window_system::WindowSystem {
 public:
  using WindowHandle = window_system::WindowHandle;
  using Rect = window_system::Rect;
  static constexpr WindowHandle kDesktop = 1;
  static constexpr int kThisProcess = -1;

  struct Window {
    WindowHandle parent = window_system::kNoWindow;  // kNoWindow: a top-level window
    WindowHandle owner = window_system::kNoWindow;
    std::string className;
    std::string title;
    Rect rect;
    bool topmost = false;
    std::vector<WindowHandle> children;
    int process = 0;
    std::string program;  // the executable's file name
  };

  // Adds a window below `parent` (kNoWindow for a top-level window) after its existing children.
  WindowHandle Add(WindowHandle parent, std::string className, std::string title, Rect rect = {}) {
    const WindowHandle handle = next_++;
    windows_[handle] = Window{parent, window_system::kNoWindow, std::move(className), std::move(title),
                              rect, false, {}, 0, {}};
    ChildrenOf(parent).push_back(handle);
    return handle;
  }
  // Removes a window and everything below it, as a program closing it would.
  void Remove(WindowHandle handle) {
    const auto* w = Find(handle);
    if (!w) return;
    for (WindowHandle child : std::vector<WindowHandle>(w->children)) Remove(child);
    auto& siblings = ChildrenOf(w->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    if (foreground == handle) foreground = window_system::kNoWindow;
    windows_.erase(handle);
  }
  void SetTitle(WindowHandle handle, std::string title) { windows_.at(handle).title = std::move(title); }
  void SetOwner(WindowHandle handle, WindowHandle owner) { windows_.at(handle).owner = owner; }
  void SetProcess(WindowHandle handle, int process) { windows_.at(handle).process = process; }
  void SetProgram(WindowHandle handle, std::string program) { windows_.at(handle).program = std::move(program); }
  bool IsTopmost(WindowHandle handle) const {
    const auto* w = Find(handle);
    return w && w->topmost;
  }

  WindowHandle Foreground() const override { return foreground; }
  std::string Title(WindowHandle h) const override {
    const auto* w = Find(h);
    return w ? text::Cut(w->title, window_system::kMaxTitle) : std::string();
  }
  std::string ClassName(WindowHandle h) const override {
    const auto* w = Find(h);
    return w ? text::Cut(w->className, window_system::kMaxText) : std::string();
  }
  // A child window runs in its top-level window's program.
  std::string ProgramName(WindowHandle h) const override {
    const auto* w = Find(h);
    while (w && w->parent != window_system::kNoWindow) w = Find(w->parent);
    return w ? w->program : std::string();
  }
  std::vector<WindowHandle> Descendants(WindowHandle h) const override {
    std::vector<WindowHandle> out;
    if (const auto* w = Find(h)) AppendDescendants(*w, out);
    return out;
  }
  std::vector<WindowHandle> TopLevelWindows() const override { return topLevel_; }
  WindowHandle Parent(WindowHandle h) const override {
    const auto* w = Find(h);
    return w ? w->parent : window_system::kNoWindow;
  }
  WindowHandle FirstChild(WindowHandle h) const override {
    const auto& children = h == kDesktop ? topLevel_ : Find(h) ? Find(h)->children : none_;
    return children.empty() ? window_system::kNoWindow : children.front();
  }
  WindowHandle Owner(WindowHandle h) const override {
    const auto* w = Find(h);
    return w ? w->owner : window_system::kNoWindow;
  }
  WindowHandle Desktop() const override { return kDesktop; }
  Rect ScreenRect(WindowHandle h) const override {
    const auto* w = Find(h);
    return w ? w->rect : Rect{};
  }
  bool SameApplication(WindowHandle a, WindowHandle b) const override {
    const WindowHandle topA = TopOf(a);
    const WindowHandle topB = TopOf(b);
    if (topA == window_system::kNoWindow || topB == window_system::kNoWindow) return false;
    const int processA = windows_.at(topA).process;
    return topA == topB || (processA != 0 && processA == windows_.at(topB).process) || OwnedBy(topA, topB) ||
           OwnedBy(topB, topA);
  }

  bool BelongsToThisProcess(WindowHandle h) const override {
    const auto* w = Find(h);
    return w && w->process == kThisProcess;
  }

  bool Activate(WindowHandle h) override {
    activations.push_back(h);
    if (!Find(h)) return false;
    foreground = h;
    return true;
  }
  bool SetTopmost(WindowHandle h, bool topmost) override {
    topmostChanges.emplace_back(h, topmost);
    if (!Find(h)) return false;
    windows_.at(h).topmost = topmost;
    return true;
  }

  WindowHandle foreground = window_system::kNoWindow;
  std::vector<WindowHandle> activations;                        // every Activate call, in order
  std::vector<std::pair<WindowHandle, bool>> topmostChanges;  // every SetTopmost call, in order

 private:
  const Window* Find(WindowHandle h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : &it->second;
  }
  WindowHandle TopOf(WindowHandle h) const {
    while (const auto* w = Find(h)) {
      if (w->parent == window_system::kNoWindow) return h;
      h = w->parent;
    }
    return window_system::kNoWindow;
  }
  // Follows the chain of owners from `dialog` up; a cycle ends the walk.
  bool OwnedBy(WindowHandle dialog, WindowHandle owner) const {
    for (int hops = 0; hops < 16 && Find(dialog); ++hops) {
      dialog = TopOf(Find(dialog)->owner);
      if (dialog == owner) return true;
    }
    return false;
  }
  std::vector<WindowHandle>& ChildrenOf(WindowHandle parent) {
    return parent == window_system::kNoWindow ? topLevel_ : windows_.at(parent).children;
  }
  void AppendDescendants(const Window& w, std::vector<WindowHandle>& out) const {
    for (WindowHandle child : w.children) {
      out.push_back(child);
      AppendDescendants(windows_.at(child), out);
    }
  }

  std::map<WindowHandle, Window> windows_;
  std::vector<WindowHandle> topLevel_;
  const std::vector<WindowHandle> none_{};
  WindowHandle next_ = 0x100;
};

}  // namespace kwimp::fake
