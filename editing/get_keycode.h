#pragma once
// GetKeycode: the key-code picker of the macro form. It lists the imported key names; the one
// chosen is typed as "{NAME}" at the caret of the stroke text once the picker has closed.
#include <QDialog>
#include <optional>
#include <string>

#include "editing/key_names.h"
#include "store/file_use.h"

class QListWidget;
class QPushButton;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::editing {

class GetKeycodeWindow final : public QDialog {
  Q_OBJECT
 public:
  GetKeycodeWindow(store::Session& session, KeyNames names, QWidget* parent = nullptr);

  // Runs modally; the name chosen without its trailing blanks, or nothing for "Cancel".
  std::optional<std::string> Run();

  // For tests: the controls by their role.
  QListWidget* List() const { return list_; }
  QPushButton* SelectButton() const { return select_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void Build();
  void Choose(int row);
  void Select();

  store::Session& session_;
  KeyNames names_;
  ui::WindowFrame* frame_ = nullptr;
  QPushButton* select_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Opens the picker over `parent` and returns the name chosen, or nothing when the user
// cancelled or the key names could not be read (that was reported).
std::optional<std::string> GetKeycode(store::Session& session, QWidget* parent = nullptr);

}  // namespace kwimp::editing
