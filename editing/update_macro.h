#pragma once
// UpdateMacro: the form in which the user adds, changes or deletes one macro. A new macro is
// stored with its identifier as soon as the form opens, so kinds can be linked to it while it is
// edited; cancelling deletes it again with its links. Kind links are written the moment a kind is
// marked or unmarked, not when the form is confirmed.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editing/record_form.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "playback/expr/evaluator.h"
#include "playback/parms_in/parms_in_model.h"
#include "store/file_use.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::editing {

struct UpdateMacroServices {
  store::Session& session;
  msgbox::MessageBox& messageBox;  // the link errors' own boxes
  expr::Evaluator& evaluator;      // the preview of "Test" and the names the form adds to it
  clipboard::Clipboard& clipboard;  // keeps the user's version when another station's change wins
  // "Test": the parameter prompt for the fields, modal over the form; true for OK.
  std::function<bool(const playback::ParmsInFields&, const playback::ExpandFn&, QWidget* parent)> parmsIn;
  // The key-code picker on a right click in the stroke text: the picked key's name, if any.
  std::function<std::optional<std::string>(QWidget* parent)> getKeycode;
};

// The form's entry point: the record goes into the Macro buffer, which the form edits in place;
// the answer holds the response and the buffer as the form left it.
FormResponse<store::MacroRecord> UpdateMacro(const FormRequest<store::MacroRecord>& request,
                                             const UpdateMacroServices& services, QWidget* parent);
// The same for the main window: the Macro buffer as it stands and the process-wide codes.
void RunUpdateMacro(const UpdateMacroServices& services, QWidget* parent);

class UpdateMacroWindow final : public QDialog {
  Q_OBJECT
 public:
  UpdateMacroWindow(int request, UpdateMacroServices services, QWidget* parent = nullptr);
  ~UpdateMacroWindow() override;

  // Opening, the event loop when the window is shown, and closing; returns the response.
  int Run();

  // For tests: the controls by their role.
  QLineEdit* NameField() const { return name_; }
  QCheckBox* ShowStrokesBox() const { return showStrokes_; }
  QLineEdit* LabelField(int n) const { return labels_[n]; }
  QLineEdit* DefaultField(int n) const { return defaults_[n]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* TestButton() const { return test_; }
  QTabWidget* Sheet() const { return sheet_; }
  QPlainTextEdit* DescText() const { return desc_; }
  QPlainTextEdit* StrokeText() const { return strokes_; }
  QLabel* DescCount() const { return descCount_; }
  QLabel* StrokeCount() const { return strokeCount_; }
  QTreeWidget* KindsList() const { return kinds_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct KindRow {
    std::string desc;
    bool marked = false;
    std::string position;
  };

  void Build();
  void BindFields();
  // false when the form ends without its window (a delete, a numbering given up).
  bool Opening();
  bool NumberNewMacro();
  void DeleteWithRetries();
  void ShowWindow();
  void PlaceNameCaret();
  void Display();
  void RefreshTest();
  void FillKinds();
  void ShowKinds();
  void ToggleMark(int row);
  bool ReadKindOfRow(int row);
  int CurrentKindRow() const;
  bool NameRefused();
  void Ok();
  void SaveInsert();
  void SaveChange();
  void RunTest();
  void PickKeycode();
  void Closing();
  int SelectedTabNumber() const;
  std::string Expand(std::string_view text);

  int request_;
  UpdateMacroServices s_;
  int response_ = settings::kRequestCancelled;
  store::MacroRecord snapshot_;
  std::string macroPosition_;  // of the form's macro, which links are written for
  std::vector<KindRow> rows_;
  int selectedRow_ = -1;  // the kinds row selected at filling
  bool kindsStale_ = false;  // a row's kind was found gone; the list is about to be read again
  std::vector<std::string> boundNames_;
  bool filesOpened_ = false;
  bool windowShown_ = false;
  bool stored_ = false;  // the insert's record was added at opening
  bool closeAtOnce_ = false;
  bool caretPending_ = false;

  ui::WindowFrame* frame_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* showStrokes_ = nullptr;
  std::array<QLineEdit*, 4> labels_{};
  std::array<QLineEdit*, 4> defaults_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* test_ = nullptr;
  QTabWidget* sheet_ = nullptr;
  QPlainTextEdit* desc_ = nullptr;
  QPlainTextEdit* strokes_ = nullptr;
  QLabel* descCount_ = nullptr;
  QLabel* strokeCount_ = nullptr;
  QTreeWidget* kinds_ = nullptr;
};

}  // namespace kwimp::editing
