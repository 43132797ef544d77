#pragma once
// ParmsIn: asks for a macro's parameter values just before it is typed, with a live preview of
// the stroke text. The values and rules are the model's (playback/parms_in/parms_in_model.h);
// this is the window around it.
#include <QDialog>
#include <array>

#include "playback/parms_in/parms_in_model.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::editing {

class ParmsIn final : public QDialog {
  Q_OBJECT
 public:
  ParmsIn(playback::ParmsInFields fields, playback::ExpandFn expand, QWidget* parent = nullptr);
  ~ParmsIn() override;

  // Runs modally; returns the response code: 1 for OK, 2 for anything else.
  int Run();

  // For tests: the controls by their role.
  QLineEdit* Entry(int n) const { return entries_[n]; }
  QLabel* Prompt(int n) const { return prompts_[n]; }
  QPlainTextEdit* Preview() const { return preview_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void StackAskedRows();
  void ShortenForHiddenRows();
  void TakeEntries();

  playback::ParmsInModel model_;
  ui::WindowFrame* frame_ = nullptr;
  std::array<QLabel*, 4> prompts_{};
  std::array<QLineEdit*, 4> entries_{};
  QPlainTextEdit* preview_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The prompt for the parameters of the macro in `fields`, modal over `parent`: true for OK.
bool AskParameters(playback::ParmsInFields fields, playback::ExpandFn expand, QWidget* parent);

}  // namespace kwimp::editing
