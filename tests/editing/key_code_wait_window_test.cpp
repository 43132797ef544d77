// The wait window of the key-code import: its texts, and the progress and name it is given.
#include "editing/key_code_wait_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace kwimp::editing {
namespace {

TEST(KeyCodeWaitWindow, ShowsItsNoteTheShareAndTheLastName) {
  KeyCodeWaitWindow window;
  EXPECT_EQ(window.windowTitle(), "Kwimp !");
  const auto labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(),
            "Creating a TPS file using the KEYCODES.CLW file. \nThis is a one time thing.\n\nPlease Wait.");
  EXPECT_FALSE(window.isVisible());  // until the import shows it

  // A timer due meanwhile waits for the import to end.
  bool ticked = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] { ticked = true; });
  timer.start();
  window.Show();
  EXPECT_TRUE(window.isVisible());
  window.Progress(42, "F1KEY");
  EXPECT_EQ(window.Bar()->value(), 42);
  EXPECT_EQ(window.LastName()->text(), "F1KEY");
  EXPECT_EQ(window.LastName()->maxLength(), 20);
  EXPECT_FALSE(ticked);
  window.Hide();
  EXPECT_FALSE(window.isVisible());
  QCoreApplication::processEvents();
  EXPECT_TRUE(ticked);
}

}  // namespace
}  // namespace kwimp::editing
