// The prompt's values and rules without a window.
#include "playback/parms_in/parms_in_model.h"

#include <gtest/gtest.h>

namespace kwimp::playback {
namespace {

TEST(ParmsInModel, AsksForLabelledRowsStartsFromDefaultsAndLeavesTheRestOut) {
  store::MacroRecord m;
  m.parm2 = "Counter  ";
  m.parm4 = "Limit";
  m.default1 = "d1";
  m.default2 = "i#";
  m.default4 = std::string(90, 'z');
  m.strokes = "LOOP {PARM2} = 1 TO {PARM4}  ";
  m.showStrokes = 0;
  ParmsInModel model(ParameterFieldsOf(m), [](std::string_view t) { return std::string(t); });

  EXPECT_EQ(model.Label(1), "Counter");
  EXPECT_FALSE(model.Asked(0));
  EXPECT_EQ(model.FirstAsked(), 1);
  // Every parameter holds its default now, asked for or not; defaults are cut to the width.
  EXPECT_EQ(m.parm1, "d1");
  EXPECT_EQ(m.parm2, "i#");
  EXPECT_EQ(m.parm4, std::string(80, 'z'));
  EXPECT_EQ(model.HiddenRows(), (std::vector<int>{0, 2, kPreviewRow}));
  EXPECT_EQ(model.Preview(), "");

  model.SetValue(1, std::string(200, 'x'));
  model.SetValue(0, "typed into a row not asked for");
  EXPECT_EQ(m.parm2, std::string(80, 'x'));
  EXPECT_EQ(m.parm1, "d1");
}

TEST(ParmsInModel, PreviewExpandsTheStrokesWithoutTrailingBlanks) {
  store::MacroRecord m;
  m.parm1 = "Name";
  m.strokes = "Open {PARM1}  ";
  m.showStrokes = 1;
  ParmsInModel model(ParameterFieldsOf(m), [&m](std::string_view t) { return std::string(t) + "|" + m.parm1; });
  EXPECT_EQ(model.HiddenRows(), (std::vector<int>{1, 2, 3}));
  model.SetValue(0, "Orders");
  EXPECT_EQ(model.Preview(), "Open {PARM1}|Orders");
  EXPECT_EQ(ParmsInModel(ParmsInFields{}, nullptr).FirstAsked(), -1);
}

}  // namespace
}  // namespace kwimp::playback
