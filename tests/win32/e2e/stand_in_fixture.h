#pragma once
// What the tests against the Win32 stand-in IDE share: the desktop of the Wine session, a folder
// for the stand-in's files, and a stand-in started in it with its window in front.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/fakeide/stand_in_process.h"

namespace kwimp::testing {

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(desktop->WindowSystemFault(), ""); }

  // A stand-in with `options`; the test fails when it does not come up.
  std::unique_ptr<StandInIde> Start(const std::vector<std::string>& options) {
    auto ide = std::make_unique<StandInIde>(dir.path(), options);
    EXPECT_EQ(ide->Error(), "");
    return ide;
  }

  // The window whose title is `title`, once it is in front; kNoWindow when it does not come.
  window_system::WindowHandle InFront(const std::string& title) {
    window_system::WindowHandle found = window_system::kNoWindow;
    Eventually([&] {
      const auto front = windows.Foreground();
      if (windows.Title(front) == title) found = front;
      return found != window_system::kNoWindow;
    });
    return found;
  }

  // Brings `window` to the front; false when it does not come.
  bool BringToFront(window_system::WindowHandle window) {
    windows.Activate(window);
    return Eventually([&] { return windows.Foreground() == window; });
  }

  TempDir dir;
  std::unique_ptr<desktop::Desktop> desktop = desktop::OpenDesktop();
  window_system::WindowSystem& windows = desktop->Windows();
};

}  // namespace kwimp::testing
