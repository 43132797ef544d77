#include "playback/tracking/editor_rules.h"

#include "platform/text.h"

namespace kwimp::playback {
namespace {

std::string Context(std::string_view value) { return text::Cut(text::Trim(value), kContextWidth); }

// The group's text, empty when the match has none of that name.
std::string_view Group(const WindowPattern::Groups& groups, std::string_view name) {
  const auto it = groups.find(name);
  return it == groups.end() ? std::string_view() : std::string_view(it->second);
}


}  // namespace

WindowFacts FactsOf(const window_system::WindowSystem& windows, WindowHandle window) {
  return {windows.Title(window), windows.ClassName(window), windows.ProgramName(window), ChildWindowList(windows, window)};
}

EditorDocument DocumentOf(const WindowPattern::Groups& groups) {
  EditorDocument d;
  d.AppFile = Context(Group(groups, kAppGroup));
  d.AppName = d.AppFile.substr(0, d.AppFile.find('.'));
  d.SrceFile = Context(Group(groups, kDocGroup));
  const std::size_t slash = d.SrceFile.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  d.SrcePath = d.SrceFile.substr(0, nameStart);
  const std::string fileName = d.SrceFile.substr(nameStart);
  // A leading dot starts a name (".profile"), not an extension.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    d.SrceName = fileName;
    return d;
  }
  d.SrceName = fileName.substr(0, dot);
  const std::string extension = fileName.substr(dot + 1);
  if (text::CharCount(extension) <= kExtensionWidth) d.SrceExt = extension;
  return d;
}

std::string RuleFault::ToString() const { return "the " + field + " pattern " + why; }

std::optional<RuleFault> CheckRule(const EditorRule& rule) {
  const std::pair<const char*, const std::string*> patterns[] = {
      {"title", &rule.title}, {"class", &rule.windowClass}, {"program", &rule.program}};
  for (const auto& [field, pattern] : patterns) {
    std::string why;
    const auto compiled = WindowPattern::Compile(*pattern, why);
    if (!compiled) return RuleFault{field, "does not compile: " + why};
    if (pattern == &rule.title && !compiled->HasGroup(kDocGroup))
      return RuleFault{field, "has no group \"doc\" for the document: write (?<doc>...) around it"};
  }
  return std::nullopt;
}

const std::vector<EditorRule>& BuiltInRules() {
  // Their patterns describe the layouts for the user's eye; the tracker's own tests decide.
  static const std::vector<EditorRule> rules{
      {"Clarion IDE", "^(Clarion for Windows |Clarion 4 )", "", "", {}, true},
      {"Clarion embed editor", "", "", "", {}, true},
  };
  return rules;
}

EditorRules::EditorRules() = default;

std::string EditorRules::Add(EditorRule rule) {
  rule.builtIn = false;
  if (const auto fault = CheckRule(rule)) return fault->ToString();
  std::string unused;
  auto title = WindowPattern::Compile(rule.title, unused);
  auto windowClass = WindowPattern::Compile(rule.windowClass, unused);
  auto program = WindowPattern::Compile(rule.program, unused);
  user_.push_back({std::move(rule), std::move(*title), std::move(*windowClass), std::move(*program)});
  return {};
}

std::optional<RuleMatch> EditorRules::Match(const WindowFacts& window) const {
  const auto& builtIn = BuiltInRules();
  if (IsIdeFrameTitle(text::CutView(window.title, window_system::kMaxText)) && IdeDocumentWindow(window.children))
    return RuleMatch{&builtIn[0], {}};
  if (IsEmbedEditorLayout(window.children)) return RuleMatch{&builtIn[1], {}};
  for (const Compiled& c : user_) {
    if (!c.windowClass.Match(window.className) || !c.program.Match(window.program)) continue;
    if (auto groups = c.title.Match(window.title)) return RuleMatch{&c.rule, std::move(*groups)};
  }
  return std::nullopt;
}

const EditorRule* EditorRules::Find(std::string_view name) const {
  for (const EditorRule& rule : BuiltInRules())
    if (text::EqualNoCase(rule.name, name)) return &rule;
  for (const Compiled& c : user_)
    if (text::EqualNoCase(c.rule.name, name)) return &c.rule;
  return nullptr;
}

std::vector<std::string> EditorRules::Names() const {
  std::vector<std::string> names;
  for (const EditorRule& rule : BuiltInRules()) names.push_back(rule.name);
  for (const Compiled& c : user_) names.push_back(c.rule.name);
  return names;
}

}  // namespace kwimp::playback
