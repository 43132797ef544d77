#pragma once
// The main window. Until the palette lands it is a plain window that still does the things the
// rest of the program relies on: it offers the instance service once open, comes to the front on
// "INFRONT", and closes the normal way when the desktop session ends.
#include <QWidget>
#include <memory>
#include <string>

#include "platform/conversation.h"

namespace kwimp::mainwin {

struct MainOptions {
  std::string programPath;
  bool optionsOnly = false;  // "/O"
};

class Main final : public QWidget {
  Q_OBJECT
 public:
  explicit Main(MainOptions options);
  ~Main() override;

 public slots:
  void BringToFront();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  MainOptions options_;
  std::unique_ptr<conversation::Service> instanceService_;
};

// Runs the main window until it closes; returns the exit status.
int RunMain(const MainOptions& options);

}  // namespace kwimp::mainwin
