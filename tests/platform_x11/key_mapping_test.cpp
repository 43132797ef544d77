#include "platform/x11/key_mapping.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwimp::x11 {
namespace {

using Keysyms = std::vector<Keysym>;

struct TextCase {
  const char* name;
  std::string text;
  Keysyms keysyms;
};

class TextToKeysyms : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToKeysyms, TypesEachCharacterOnce) { EXPECT_EQ(KeysymsForText(GetParam().text), GetParam().keysyms); }

INSTANTIATE_TEST_SUITE_P(
    Characters, TextToKeysyms,
    ::testing::Values(
        TextCase{"Ascii", "aZ(!", {'a', 'Z', '(', '!'}},
        TextCase{"Latin1IsItsOwnKeysym", "\xC3\xA9\xC3\x9F", {0xE9, 0xDF}},
        TextCase{"OthersAreUnicodeKeysyms", "\xE2\x82\xAC\xC5\x8B\xF0\x9F\x98\x80",
                 {0x010020AC, 0x0100014B, 0x0101F600}},
        TextCase{"CarriageReturnIsEnter", "a\rb", {'a', XK_Return, 'b'}},
        TextCase{"CrLfIsOneEnter", "a\r\nb", {'a', XK_Return, 'b'}},
        TextCase{"LoneLineFeedIsEnter", "a\n\nb", {'a', XK_Return, XK_Return, 'b'}},
        TextCase{"TwoCarriageReturns", "\r\r\n", {XK_Return, XK_Return}},
        TextCase{"NamedControls", "\t\b\x1b", {XK_Tab, XK_BackSpace, XK_Escape}},
        TextCase{"OtherControlsTypeNothing", std::string("\x01\x7f\0x", 4) + "\xC2\x85", {'x'}},
        TextCase{"MalformedBytesAreSkipped", "a\xFF\xC3(\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80" "b",
                 {'a', '(', 'b'}},
        TextCase{"TruncatedSequenceAtEnd", "a\xE2\x82", {'a'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeysymCharacters, CodePointsRoundTrip) {
  for (char32_t cp : {U' ', U'~', U'\u00A0', U'\u00FF', U'\u0100', U'\u20AC', U'\U0010FFFF'})
    EXPECT_EQ(CodePointForKeysym(KeysymForCodePoint(cp)), cp) << static_cast<unsigned>(cp);
  EXPECT_EQ(KeysymForCodePoint(0x110000), kNoSymbol);
  EXPECT_EQ(KeysymForCodePoint(0x85), kNoSymbol);
}

TEST(KeysymCharacters, KeypadKeysTypeTheirCharacter) {
  EXPECT_EQ(CodePointForKeysym(XK_KP_5), U'5');
  EXPECT_EQ(CodePointForKeysym(XK_KP_Multiply), U'*');
  EXPECT_EQ(CodePointForKeysym(XK_KP_Decimal), U'.');
  EXPECT_EQ(CodePointForKeysym(XK_EuroSign), U'\u20AC');
  EXPECT_EQ(CodePointForKeysym(XK_F1), 0u);
  EXPECT_EQ(CodePointForKeysym(XK_Return), 0u);
}

// Every virtual key of the IDE's key-code list (letters, digits, F1-F12, the named keys, the
// keypad) has a keysym.
TEST(VirtualKeys, EveryKeyOfTheKeyCodeListHasAKeysym) {
  std::vector<int> keys = {0x08, 0x09, 0x0D, 0x13, 0x14, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                           0x26, 0x27, 0x28, 0x2C, 0x2D, 0x2E, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F};
  for (int vk = '0'; vk <= '9'; ++vk) keys.push_back(vk);
  for (int vk = 'A'; vk <= 'Z'; ++vk) keys.push_back(vk);
  for (int vk = 0x60; vk <= 0x69; ++vk) keys.push_back(vk);
  for (int vk = 0x70; vk <= 0x7B; ++vk) keys.push_back(vk);
  for (int vk : keys) EXPECT_NE(KeysymForVirtualKey(vk), kNoSymbol) << std::hex << vk;
}

TEST(VirtualKeys, MapToTheKeyNotTheShiftedCharacter) {
  const std::vector<std::pair<int, Keysym>> cases = {
      {'A', XK_a},        {'Z', XK_z},           {'0', XK_0},          {'9', XK_9},
      {0x70, XK_F1},      {0x7B, XK_F12},        {0x0D, XK_Return},    {0x09, XK_Tab},
      {0x08, XK_BackSpace}, {0x1B, XK_Escape},   {0x2E, XK_Delete},    {0x2D, XK_Insert},
      {0x21, XK_Prior},   {0x22, XK_Next},       {0x24, XK_Home},      {0x23, XK_End},
      {0x25, XK_Left},    {0x26, XK_Up},         {0x27, XK_Right},     {0x28, XK_Down},
      {0x60, XK_KP_0},    {0x69, XK_KP_9},       {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},
      {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide}, {0x14, XK_Caps_Lock},
      {0x13, XK_Pause},   {0x2C, XK_Print},      {0x20, XK_space}};
  for (const auto& [vk, keysym] : cases) EXPECT_EQ(KeysymForVirtualKey(vk), keysym) << std::hex << vk;
  EXPECT_EQ(KeysymForVirtualKey(0x00), kNoSymbol);
  EXPECT_EQ(KeysymForVirtualKey(0xFF), kNoSymbol);
}

TEST(VirtualKeys, MouseCodesAreClicks) {
  EXPECT_EQ(MouseClickForVirtualKey(0x01), (MouseClick{1, 1}));
  EXPECT_EQ(MouseClickForVirtualKey(0x02), (MouseClick{3, 1}));
  EXPECT_EQ(MouseClickForVirtualKey(0x03), (MouseClick{2, 1}));
  EXPECT_EQ(MouseClickForVirtualKey(0x05), (MouseClick{1, 2}));
  EXPECT_EQ(MouseClickForVirtualKey(0x07), (MouseClick{2, 2}));
  // A button release alone is not something a macro can sensibly press.
  EXPECT_FALSE(MouseClickForVirtualKey(0x81));
  EXPECT_EQ(KeysymForVirtualKey(0x81), kNoSymbol);
  EXPECT_FALSE(MouseClickForVirtualKey('A'));
}

// A mapping shaped like the evdev US layout in the places that matter: "(" and ")" also sit
// unshifted on the high keypad-parenthesis keycodes, which some programs ignore.
KeyboardMapping UsLikeMapping() {
  KeyboardMapping m{8, 4, std::vector<Keysym>(4 * 248, kNoSymbol)};
  auto put = [&m](int keycode, Keysym level0, Keysym level1) {
    m.syms[static_cast<std::size_t>((keycode - 8) * 4)] = level0;
    m.syms[static_cast<std::size_t>((keycode - 8) * 4 + 1)] = level1;
  };
  put(9, XK_KP_Subtract, XK_parenleft);  // a keypad key that also carries "("
  put(10, XK_1, XK_exclam);
  put(18, XK_9, XK_parenleft);
  put(19, XK_0, XK_parenright);
  put(24, XK_q, XK_Q);
  put(38, XK_a, kNoSymbol);  // level 1 left out: the upper case is implied
  put(50, XK_Shift_L, kNoSymbol);
  put(59, XK_comma, XK_less);
  put(63, XK_KP_Multiply, XK_KP_Multiply);
  put(87, XK_KP_End, XK_KP_1);
  put(94, XK_less, XK_greater);
  put(187, XK_parenleft, kNoSymbol);
  put(188, XK_parenright, kNoSymbol);
  return m;
}

struct ChoiceCase {
  const char* name;
  Keysym keysym;
  bool numLock;
  std::optional<KeyChoice> choice;
};

class ShiftLevel : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ShiftLevel, LowestKeycodeWithTheLevelItNeeds) {
  EXPECT_EQ(ChooseKey(UsLikeMapping(), GetParam().keysym, GetParam().numLock), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(
    UsLike, ShiftLevel,
    ::testing::Values(ChoiceCase{"Lower", XK_q, false, KeyChoice{24, false}},
                      ChoiceCase{"Upper", XK_Q, false, KeyChoice{24, true}},
                      ChoiceCase{"ImpliedUpper", XK_A, false, KeyChoice{38, true}},
                      ChoiceCase{"ImpliedLower", XK_a, false, KeyChoice{38, false}},
                      ChoiceCase{"ParenNotOnKeypad", XK_parenleft, false, KeyChoice{18, true}},
                      ChoiceCase{"ParenNotOnHighKeycode", XK_parenright, false, KeyChoice{19, true}},
                      ChoiceCase{"Exclam", XK_exclam, false, KeyChoice{10, true}},
                      ChoiceCase{"LowestKeycodeEvenIfShifted", XK_less, false, KeyChoice{59, true}},
                      ChoiceCase{"Digit", XK_1, false, KeyChoice{10, false}},
                      ChoiceCase{"KeypadDigitNeedsShiftWithoutNumLock", XK_KP_1, false, KeyChoice{87, true}},
                      ChoiceCase{"KeypadDigitWithNumLock", XK_KP_1, true, KeyChoice{87, false}},
                      ChoiceCase{"KeypadEndWithNumLock", XK_KP_End, true, KeyChoice{87, true}},
                      ChoiceCase{"KeypadSameOnBothLevels", XK_KP_Multiply, true, KeyChoice{63, false}},
                      ChoiceCase{"MissingCharacter", 0x010020AC, false, std::nullopt},
                      ChoiceCase{"NoSymbol", kNoSymbol, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpareKeycodes, EmptyKeycodesHighestFirstAndRemappingUsesThem) {
  KeyboardMapping m = UsLikeMapping();
  const auto spare = SpareKeycodes(m);
  ASSERT_FALSE(spare.empty());
  EXPECT_EQ(spare.front(), 255);
  EXPECT_EQ(std::count(spare.begin(), spare.end(), 187), 0);
  EXPECT_EQ(std::count(spare.begin(), spare.end(), 38), 0);
  EXPECT_EQ(std::count(spare.begin(), spare.end(), 11), 1);

  m.Set(255, 0x0100014B);
  EXPECT_EQ(ChooseKey(m, 0x0100014B, false), (KeyChoice{255, false}));
  EXPECT_EQ(SpareKeycodes(m).front(), 254);
  m.Set(255, kNoSymbol);
  EXPECT_EQ(ChooseKey(m, 0x0100014B, false), std::nullopt);
}

TEST(KeyboardMappingAccess, OutOfRangeIsNoSymbol) {
  const KeyboardMapping m = UsLikeMapping();
  EXPECT_EQ(m.LastKeycode(), 255);
  EXPECT_EQ(m.At(7, 0), kNoSymbol);
  EXPECT_EQ(m.At(256, 0), kNoSymbol);
  EXPECT_EQ(m.At(24, 4), kNoSymbol);
  EXPECT_EQ(KeyboardMapping{}.LastKeycode(), 7);
  EXPECT_EQ(ChooseKey(KeyboardMapping{}, XK_a, false), std::nullopt);
}

}  // namespace
}  // namespace kwimp::x11
