#pragma once
// KeyCodeWaitWindow: what the user sees while the first run imports the IDE's key codes.
#include <QDialog>
#include <memory>

#include "editing/key_code_import.h"

class QLineEdit;
class QProgressBar;

namespace kwimp::editing {

class KeyCodeWaitWindow final : public QDialog, public KeyCodeWait {
  Q_OBJECT
 public:
  explicit KeyCodeWaitWindow(QWidget* parent = nullptr);
  ~KeyCodeWaitWindow() override;

  void Show() override;
  void Progress(int percent, std::string_view lastName) override;
  void Hide() override;

  // For tests.
  QProgressBar* Bar() const { return bar_; }
  QLineEdit* LastName() const { return last_; }

 private:
  void Paint();

  QProgressBar* bar_ = nullptr;
  QLineEdit* last_ = nullptr;
  std::unique_ptr<QObject> heldTimers_;  // while shown
};

}  // namespace kwimp::editing
