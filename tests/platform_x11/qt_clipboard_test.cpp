#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace kwimp::qt {
namespace {

TEST(QtClipboard, KeepsUtf8TextWithLineBreaks) {
  ASSERT_NE(QGuiApplication::instance(), nullptr);
  QtClipboard clipboard;
  const std::string text = "IF x\r\n  y \xE2\x82\xAC{ENTER}";
  clipboard.SetText(text);
  EXPECT_EQ(clipboard.Text(), text);
  clipboard.SetText("");
  EXPECT_EQ(clipboard.Text(), "");
}

}  // namespace
}  // namespace kwimp::qt
