#pragma once
// The one progress window of long record passes ("Processing Records"): a bar, a line saying
// what runs, a percentage line and "Cancel". Its timer ticks every hundredth of a second and
// hands each tick to the pass's driver, which decides how many records it handles.
#include <QDialog>
#include <string>

#include "store/record_pass.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kwimp::ui {

class WindowFrame;

class ProgressWindow final : public QDialog {
  Q_OBJECT
 public:
  ProgressWindow(store::PassDriver& driver, const std::string& textLine, QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // Runs modally until the pass ends or the user cancels; returns 1 completed, 2 cancelled.
  int Run();

  // For tests: the controls by their role.
  QProgressBar* Bar() const { return bar_; }
  QLabel* TextLine() const { return text_; }
  QLabel* PercentLine() const { return percent_; }
  QPushButton* CancelButton() const { return cancel_; }

 public slots:
  // The close box and Escape cancel like the button.
  void reject() override;

 private:
  void Build(const std::string& textLine);
  void Opened();
  void TimerTick();
  void Show();

  store::PassDriver& driver_;
  WindowFrame* frame_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* text_ = nullptr;
  QLabel* percent_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* timer_ = nullptr;
};

// The runner that shows passes in this window.
store::PassRunner ProgressWindowRunner(QWidget* parent = nullptr);

}  // namespace kwimp::ui
