#pragma once
// ParmsIn: asks for a macro's parameter values just before it is typed, with a live preview of
// the stroke text. It works on the parameter fields of the Macro record buffer directly, so
// stroke expressions see the values under PARM1 to PARM4 while the user types.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kwimp::app {
class WindowFrame;
}

namespace kwimp::playback {

inline constexpr std::size_t kParameterWidth = 80;
inline constexpr int kParameterEntryWidth = 255;

struct ParmsInFields {
  std::array<std::string*, 4> parameters{};       // labels on the way in, values on the way out
  std::array<const std::string*, 4> defaults{};
  const std::string* strokes = nullptr;
  bool showStrokes = false;
};

using ExpandFn = std::function<std::string(std::string_view)>;

class ParmsIn final : public QDialog {
  Q_OBJECT
 public:
  ParmsIn(ParmsInFields fields, ExpandFn expand, QWidget* parent = nullptr);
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
  void ShortenForHiddenRows();
  void TakeEntries();

  ParmsInFields fields_;
  ExpandFn expand_;
  app::WindowFrame* frame_ = nullptr;
  std::array<QLabel*, 4> prompts_{};
  std::array<QLineEdit*, 4> entries_{};
  QPlainTextEdit* preview_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kwimp::playback
