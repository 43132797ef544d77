#pragma once
// Options: the "Kwimp Options" window, a tab of personal settings and a tab of kinds, with
// "Close" and "Exit". While it is open the window that was active is hidden.
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "options/options_services.h"

class QPushButton;
class QTabWidget;

namespace kwimp::options {

class GeneralPage;
class KindsPage;

class OptionsWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsWindow(OptionsServices services, QWidget* parent = nullptr);
  ~OptionsWindow() override;

  // The opening steps: hides the active window, loads both tabs, takes the Kind file; false
  // when the kinds could not be read and the window closes at once.
  bool Open();
  // Gives the Kind file back, shows the hidden window again and leaves the response code.
  void Finish();
  bool ExitChosen() const { return exitChosen_; }

  GeneralPage* General() const { return general_; }
  KindsPage* Kinds() const { return kinds_; }
  QTabWidget* Tabs() const { return tabs_; }
  QPushButton* CloseButton() const { return close_; }
  QPushButton* ExitButton() const { return exit_; }
  // Once a second while open; also run at opening.
  void CheckIdeRunning();

 private:
  OptionsServices s_;
  QTabWidget* tabs_ = nullptr;
  GeneralPage* general_ = nullptr;
  KindsPage* kinds_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* exit_ = nullptr;
  QTimer timer_;
  QPointer<QWidget> hidden_;
  bool tookKindFile_ = false;
  bool exitChosen_ = false;
};

// Runs the window modally until "Close", "Exit" or the close box; true after "Exit", when the
// caller ends the program.
bool RunOptions(const OptionsServices& services);

}  // namespace kwimp::options
