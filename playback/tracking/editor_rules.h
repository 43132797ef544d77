#pragma once
// Editor rules: which editor is in front, told by what its window shows of itself (title, class,
// program), which document it edits, and how keys are typed into it. The IDE's two window
// layouts are built in and tried first; the user's rules follow, in their order, and the first
// that matches is the editor's.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "playback/stroke/line_traits.h"
#include "playback/tracking/ide_tracking.h"
#include "playback/tracking/window_pattern.h"

namespace kwimp::playback {

struct EditorTraits {
  stroke::LineTraits lines;
  keyboard::Pace pace = keyboard::Pace::kByWindow;
  bool operator==(const EditorTraits&) const = default;
};

// The group of a title pattern that gives the document's path or file name, and the optional
// one that gives the application or project.
inline constexpr char kDocGroup[] = "doc";
inline constexpr char kAppGroup[] = "app";

struct EditorRule {
  std::string name;
  std::string title;        // pattern with the group kDocGroup, optionally kAppGroup
  std::string windowClass;  // pattern; empty for any class
  std::string program;      // pattern over the executable's file name; empty for any program
  EditorTraits traits;
  bool builtIn = false;     // one of the IDE's layouts, told by the tracker's own tests
};

// What a window shows of itself; the children only count for the IDE's layouts.
struct WindowFacts {
  std::string title;
  std::string className;
  std::string program;
  std::vector<ChildWindow> children;
};

// The window in front as the rules see it.
WindowFacts FactsOf(const window_system::WindowSystem& windows, WindowHandle window);

struct RuleMatch {
  const EditorRule* rule = nullptr;
  WindowPattern::Groups groups;  // of a user rule's title pattern: every named group
};

// The IDE context values that a user rule's groups give: the document's directory (up to its
// last "/" or "\"), name and extension (after the file name's last ".", when it has 1 to 3
// characters; a longer one is no kind's), the application's name up to its first ".".
struct EditorDocument {
  std::string AppName, AppFile, SrceName, SrcePath, SrceFile, SrceExt;
  bool operator==(const EditorDocument&) const = default;
};
EditorDocument DocumentOf(const WindowPattern::Groups& groups);

// Why a rule cannot be used: its pattern at fault ("title", "class" or "program") and why.
struct RuleFault {
  std::string field;
  std::string why;
  std::string ToString() const;  // "the title pattern ..."
};
std::optional<RuleFault> CheckRule(const EditorRule& rule);

// The IDE's two layouts, with the traits typing has always had.
const std::vector<EditorRule>& BuiltInRules();

class EditorRules {
 public:
  EditorRules();  // the built-in rules alone
  EditorRules(const EditorRules&) = delete;
  EditorRules& operator=(const EditorRules&) = delete;

  // Appends a user rule; "" or why it cannot be used (then it is left out).
  std::string Add(EditorRule rule);
  std::optional<RuleMatch> Match(const WindowFacts& window) const;
  // The rule of that name (without regard to case), built-in or not; null when none.
  const EditorRule* Find(std::string_view name) const;
  // Every rule's name, built-in ones first, in the order they are tried.
  std::vector<std::string> Names() const;

 private:
  struct Compiled {
    EditorRule rule;
    WindowPattern title, windowClass, program;
  };
  std::deque<Compiled> user_;  // keeps its elements in place, so matches may point at them
};

}  // namespace kwimp::playback
