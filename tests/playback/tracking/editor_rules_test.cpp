// The editor rules over the windows of the IDE and of the supplied editors, as their programs
// really title them, and over odd titles; and the rules that cannot be used.
#include "playback/tracking/editor_rules.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/text.h"
#include "playback/tracking/store_editor_rules.h"
#include "store/library_text.h"
#include "tests/support/temp_dir.h"

namespace kwimp::playback {

void PrintTo(const EditorDocument& d, std::ostream* os) {
  *os << "{AppName \"" << d.AppName << "\", AppFile \"" << d.AppFile << "\", SrceName \"" << d.SrceName
      << "\", SrcePath \"" << d.SrcePath << "\", SrceFile \"" << text::Printable(d.SrceFile) << "\", SrceExt \""
      << d.SrceExt << "\"}";
}

namespace {

using stroke::NewLine;

// The IDE's embed editor: its client, tool bar and buttons.
std::vector<ChildWindow> EmbedChildren() {
  std::vector<ChildWindow> children{{"ClaAslNonMDIClient", "<>"}, {"ClaToolBar", "<>"}};
  children.resize(9, {"ClaButton", "<>"});
  return children;
}

// The supplied rules, then two that show the order and a pattern whose doc may be empty.
void AddRules(EditorRules& rules) {
  store::Library library;
  const std::string file = KWIMP_SOURCE_DIR "/resources/library/editors.kwl";
  ASSERT_TRUE(store::ParseLibraryText(testing::TempDir::Read(file), file, library).empty());
  ASSERT_GE(library.editors.size(), 5u);
  for (const auto& e : library.editors) ASSERT_EQ(rules.Add(RuleOf(e.record)), "") << e.record.name;
  for (const char* name : {"First", "Second"}) ASSERT_EQ(rules.Add({name, "^(?<doc>.*)$", "^Twin$", "", {}}), "");
  ASSERT_EQ(rules.Add({"Scratch", "^(?<doc>[^|]*)\\|(?<app>.*)$", "^Scratch$", "", {}}), "");
}

struct Case {
  const char* what;
  WindowFacts window;
  const char* rule;  // "" for none
  EditorDocument document;
};

const std::string kLongDirectory = "/" + std::string(1980, 'd');

const Case kCases[] = {
    {"the IDE's frame with a document", {"Clarion for Windows (MYAPP.APP)", "ClaWinFrame", "", {{"CLAWIN0001", "C:\\SRC\\MAIN.CLW"}}},
     "Clarion IDE", {}},
    {"the IDE's frame without one", {"Clarion 4 (A.APP)", "ClaWinFrame", "", {{"ClaAslNonMDIClient", "<>"}}}, "", {}},
    {"the embed editor", {"Embed: ThisWindow.Init", "ClaWin", "", EmbedChildren()}, "Clarion embed editor", {}},
    {"Geany", {"main.clw - /tmp/my src.d - Geany", "Geany", "geany", {}}, "Geany", {"", "", "main", "", "main.clw", "clw"}},
    {"Geany, changed, at home", {"*equates.inc - ~/src - Geany", "Geany", "geany", {}}, "Geany",
     {"", "", "equates", "", "equates.inc", "inc"}},
    {"Geany without a file", {"untitled - Geany", "Geany", "geany", {}}, "", {}},
    {"Geany with a 1,999-character title", {"main.clw - " + kLongDirectory + " - Geany", "Geany", "geany", {}}, "Geany",
     {"", "", "main", "", "main.clw", "clw"}},
    {"FeatherPad: the path", {"/tmp/my src.d/main.clw", "FeatherPad", "featherpad", {}}, "FeatherPad",
     {"", "", "main", "/tmp/my src.d/", "/tmp/my src.d/main.clw", "clw"}},
    {"FeatherPad, changed, blanks and dots in the path", {"*/home/a b/v1.2 x/file.v2.inc", "FeatherPad", "", {}},
     "FeatherPad", {"", "", "file.v2", "/home/a b/v1.2 x/", "/home/a b/v1.2 x/file.v2.inc", "inc"}},
    {"FeatherPad, no extension", {"/src/Makefile", "FeatherPad", "", {}}, "FeatherPad",
     {"", "", "Makefile", "/src/", "/src/Makefile", ""}},
    {"FeatherPad, an extension no kind has", {"/src/index.html", "FeatherPad", "", {}}, "FeatherPad",
     {"", "", "index", "/src/", "/src/index.html", ""}},
    {"FeatherPad, a 1,999-character path: no document rather than a cut one",
     {kLongDirectory + "/x.clw", "FeatherPad", "", {}}, "FeatherPad", {}},
    {"Notepad under Wine, as Windows names it", {"main.clw - Notepad", "Notepad", "notepad.exe", {}},
     "Notepad under Wine", {"", "", "main", "", "main.clw", "clw"}},
    {"Notepad under Wine, as X names it", {"Untitled - Notepad", "notepad.exe", "wine64", {}}, "Notepad under Wine",
     {"", "", "Untitled", "", "Untitled", ""}},
    {"VS Code, changed, in a folder", {"\xE2\x97\x8F main.clw - kwimp - Visual Studio Code", "Chrome_WidgetWin_1", "Code.exe", {}},
     "Visual Studio Code", {"kwimp", "kwimp", "main", "", "main.clw", "clw"}},
    {"VS Code without a folder", {"main.clw - Visual Studio Code", "Chrome_WidgetWin_1", "Code.exe", {}},
     "Visual Studio Code", {"", "", "main", "", "main.clw", "clw"}},
    {"another program of the same class", {"main.clw - Visual Studio Code", "Chrome_WidgetWin_1", "chrome.exe", {}}, "",
     {}},
    {"Notepad++ with a path with blanks", {"*C:\\My Apps\\src\\MAIN.CLW - Notepad++", "Notepad++", "notepad++.exe", {}},
     "Notepad++", {"", "", "MAIN", "C:\\My Apps\\src\\", "C:\\My Apps\\src\\MAIN.CLW", "CLW"}},
    {"two rules match: the first one's", {"x.clw", "Twin", "", {}}, "First", {"", "", "x", "", "x.clw", "clw"}},
    {"a match with an empty doc", {"|proj.app", "Scratch", "", {}}, "Scratch", {"proj", "proj.app", "", "", "", ""}},
    {"a window no rule knows", {"main.clw - Geany", "XTerm", "xterm", {}}, "", {}},
};

TEST(EditorRules, TellTheEditorAndItsDocumentFromTheWindow) {
  EditorRules rules;
  ASSERT_NO_FATAL_FAILURE(AddRules(rules));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto match = rules.Match(c.window);
    if (*c.rule == '\0') {
      EXPECT_FALSE(match) << match->rule->name;
      continue;
    }
    ASSERT_TRUE(match);
    EXPECT_EQ(match->rule->name, c.rule);
    if (!match->rule->builtIn) {
      EXPECT_EQ(DocumentOf(match->groups), c.document);
    }
  }
}

TEST(EditorRules, CarryTheTraitsOfTheirEditor) {
  EditorRules rules;
  ASSERT_NO_FATAL_FAILURE(AddRules(rules));
  for (const char* builtIn : {"Clarion IDE", "Clarion embed editor"}) {
    ASSERT_TRUE(rules.Find(builtIn));
    EXPECT_TRUE(rules.Find(builtIn)->builtIn);
    EXPECT_EQ(rules.Find(builtIn)->traits, EditorTraits{});  // typing as it always was
  }
  const EditorTraits geany{{NewLine::kCopiesIndentation, false}, keyboard::Pace::kFull};
  const EditorTraits notepad{{NewLine::kStartsAtColumnOne, false}, keyboard::Pace::kWine};
  ASSERT_TRUE(rules.Find("geany") && rules.Find("Notepad under Wine"));
  EXPECT_EQ(rules.Find("geany")->traits, geany);
  EXPECT_EQ(rules.Find("Notepad under Wine")->traits, notepad);
  EXPECT_EQ(rules.Find("no such editor"), nullptr);
}

TEST(EditorRules, RefuseRulesThatCannotBeUsed) {
  struct Bad {
    EditorRule rule;
    const char* field;
    const char* why;  // the start of the reason
  };
  const Bad bad[] = {
      {{"no doc", "^(?<file>.+) - Ed$", "", "", {}}, "title", "has no group \"doc\""},
      {{"unnamed only", "^(.+) - Ed$", "", "", {}}, "title", "has no group \"doc\""},
      {{"unclosed group", "^(?<doc>.+", "", "", {}}, "title", "does not compile"},
      {{"unclosed name", "^(?<doc.+)", "", "", {}}, "title", "does not compile: the group name"},
      {{"a name twice", "(?<doc>a)(?<doc>b)", "", "", {}}, "title", "does not compile: two groups"},
      {{"huge counts", "(?<doc>(a{200}){100})", "", "", {}}, "title", "does not compile: its counted repetitions"},
      {{"bad class", "(?<doc>.+)", "[abc", "", {}}, "class", "does not compile"},
      {{"a count without end", "(?<doc>a{1111111111111111111111)", "", "", {}}, "title",
       "does not compile: its counted repetitions"},
      {{"a back-reference", "(?<doc>.+)", "", "(a)\\1", {}}, "program", "does not compile: back-references"},
      {{"a back-reference in a class", "(?<doc>[\\11111111111111111111])", "", "", {}}, "title",
       "does not compile: back-references"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.rule.name);
    const auto fault = CheckRule(b.rule);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->field, b.field);
    EXPECT_TRUE(fault->why.starts_with(b.why)) << fault->why;
    EditorRules rules;
    EXPECT_EQ(rules.Add(b.rule), fault->ToString());
    EXPECT_FALSE(rules.Match({"a - Ed", "a", "a", {}}));
  }
}

// Patterns that a backtracking matcher takes years over, on the longest title there is.
TEST(EditorRules, PatternsThatBacktrackComeBackAtOnce) {
  EditorRules rules;
  ASSERT_EQ(rules.Add({"nested", "^(?<doc>(a+)+)b$", "", "", {}}), "");
  ASSERT_EQ(rules.Add({"alternatives", "(?<doc>(a|aa)+)c", "", "", {}}), "");
  EXPECT_FALSE(rules.Match({std::string(window_system::kMaxTitle, 'a'), "", "", {}}));
  const auto match = rules.Match({std::string(40, 'a') + "c", "", "", {}});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->rule->name, "alternatives");
  EXPECT_EQ(match->groups.at("doc"), std::string(40, 'a'));
}

}  // namespace
}  // namespace kwimp::playback
