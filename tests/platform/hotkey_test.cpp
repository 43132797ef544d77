#include "platform/hotkey.h"

#include <gtest/gtest.h>

namespace kwimp::hotkey {
namespace {

struct TextCase {
  const char* typed;
  const char* written;  // what Format makes of it; nullptr when the text is refused
  const char* why = "";  // part of the reason for a refusal
};

const TextCase kTexts[] = {
    {"Ctrl+Alt+K", "Ctrl+Alt+K"},
    {"alt + ctrl + k", "Ctrl+Alt+K"},
    {"Shift+Super+F12", "Shift+Win+F12"},
    {"Control+Win+5", "Ctrl+Win+5"},
    {"F24", "F24"},
    {"Ctrl+Alt+EnterKey", "Ctrl+Alt+Enter"},
    {"Ctrl+Alt+Return", "Ctrl+Alt+Enter"},
    {"Ctrl+pgup", "Ctrl+PgUp"},
    {"Alt+KKey", "Alt+K"},
    {"Alt+Key7", "Alt+7"},
    {"Alt+F3Key", "Alt+F3"},
    {"Ctrl+KeyPad5", "Ctrl+KeyPad5"},
    {"Ctrl+Alt+Backspace", "Ctrl+Alt+BS"},
    {"", nullptr, "no key"},
    {"Ctrl+Alt+", nullptr, "missing after the last \"+\""},
    {"Ctrl++K", nullptr, "empty part"},
    {"Ctrl+Ctrl+K", nullptr, "given twice"},
    {"Hyper+K", nullptr, "\"Hyper\" is no modifier"},
    {"Ctrl+F25", nullptr, "\"F25\" is no key"},
    {"Ctrl+F0", nullptr, "\"F0\" is no key"},
    {"Ctrl+KK", nullptr, "\"KK\" is no key"},
    {"Ctrl+\x1B[31m", nullptr, "\"\\x1B[31m\" is no key"},
};

TEST(KeyCombinationText, ParsesAndWritesBack) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.typed);
    std::string why;
    const auto parsed = ParseKeyCombination(c.typed, &why);
    if (!c.written) {
      EXPECT_FALSE(parsed.has_value());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << why;
    EXPECT_EQ(FormatKeyCombination(*parsed), c.written);
    EXPECT_EQ(ParseKeyCombination(c.written), parsed);
  }
}

TEST(KeyCombinationText, TheDefaultIsCtrlAltK) {
  EXPECT_EQ(ParseKeyCombination(kDefaultHotkey), (KeyCombination{kCtrl | kAlt, 'K'}));
}

TEST(KeyCombinationText, KeysThatWouldTakeTypingFromEveryProgramAreRefused) {
  EXPECT_EQ(UnusableAsHotkey({kCtrl | kAlt, 'K'}), "");
  EXPECT_EQ(UnusableAsHotkey({kWin, 'E'}), "");
  EXPECT_EQ(UnusableAsHotkey({0, 0x7B}), "");  // F12 alone
  EXPECT_NE(UnusableAsHotkey({0, 'K'}), "");
  EXPECT_NE(UnusableAsHotkey({kShift, 'K'}).find("Shift+K needs Ctrl, Alt or Win"), std::string::npos);
  EXPECT_NE(UnusableAsHotkey({kCtrl, 0}), "");
  EXPECT_NE(UnusableAsHotkey({kCtrl, 0xE9}), "");  // no key of ours
}

}  // namespace
}  // namespace kwimp::hotkey
