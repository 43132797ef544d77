#include "playback/stroke/stroke_names.h"

#include <gtest/gtest.h>

#include "platform/fake/memory_clipboard.h"
#include "platform/fake/scripted_message_box.h"

namespace kwimp::stroke {
namespace {

class StrokeNamesTest : public ::testing::Test {
 protected:
  StrokeNamesTest() {
    StrokeValues values;
    values.parm1 = [this] { return parm1; };
    values.srceExt = [] { return std::string("clwx"); };
    values.me = [] { return std::string("Bob"); };
    BindStrokeNames(evaluator, values,
                    {clipboard, box, [] { return std::string("Editor - MAIN.CLW"); }, [this] { ++minimized; }});
  }

  std::string Value(std::string_view expression) {
    const expr::Result r = evaluator.Evaluate(expression);
    EXPECT_TRUE(r.ok) << expression << ": " << r.reason;
    return r.value;
  }

  fake::MemoryClipboard clipboard;
  fake::ScriptedMessageBox box;
  int minimized = 0;
  std::string parm1 = "Cust";
  expr::Evaluator evaluator;
};

TEST_F(StrokeNamesTest, ValuesAreFixedWidthFieldsReadWhenUsed) {
  EXPECT_EQ(Value("CLIP(parm1) & '!'"), "Cust!");
  parm1 = "Order";
  EXPECT_EQ(Value("CLIP(PARM1)"), "Order");
  EXPECT_EQ(Value("LEN(ME)"), "80");
  EXPECT_EQ(Value("CLIP(SrceExt)"), "clw");                 // cut to its 3 characters
  EXPECT_EQ(Value("LEN(AppName) & '/' & CLIP(PARM4)"), "255/");  // unset values are blank
}

TEST_F(StrokeNamesTest, ClipboardAndWindowTitle) {
  clipboard.text = "a\r\nb\nc";
  EXPECT_EQ(Value("Clipboard()"), "a \rb \rc");  // a lone line feed ends a line the same way
  clipboard.text = std::string(40000, 'x');
  EXPECT_EQ(Value("LEN(Clipboard())"), "31999");
  EXPECT_EQ(Value("AWT()"), "Editor - MAIN.CLW");
}

TEST_F(StrokeNamesTest, IfTakesBlankAndZeroAsFalse) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"IF('x', 'yes  ', 'no')", "yes"}, {"IF('0  ', 'yes', 'no')", "no"}, {"IF('  ', 'yes', 'no')", "no"},
      {"IF('00', 'yes', 'no')", "yes"},  {"IF(1 = 2, 'yes', 'no')", "no"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;
}

TEST_F(StrokeNamesTest, MsgShowsABoxAndYieldsTheButton) {
  box.answers = {1};
  EXPECT_EQ(Value("MSG('Saved|done  ')"), "1");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Saved|done");
  EXPECT_EQ(box.shown[0].caption, "");
  EXPECT_EQ(box.shown[0].buttons, msgbox::kOk);
}

TEST_F(StrokeNamesTest, MinimizeMinimizesAndYieldsNothing) {
  EXPECT_EQ(Value("MINIMIZE()"), "");
  EXPECT_EQ(minimized, 1);
}

}  // namespace
}  // namespace kwimp::stroke
