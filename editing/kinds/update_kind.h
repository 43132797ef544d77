#pragma once
// UpdateKind: the form for one kind (extension, description, the disabled flag and the macros
// it applies to). The browse and the Options window open it through RunUpdateKind.
#include <QDialog>
#include <memory>

#include "editing/kinds/kind_browse_model.h"
#include "editing/kinds/kind_form_model.h"
#include "editing/record_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::editing {

struct KindFormServices {
  store::Session& session;
  msgbox::MessageBox& box;
  clipboard::Clipboard& clipboard;  // keeps the user's version when another station's change wins
};

// The form's entry point: the request and the kind in, the response and the kind out. The Kind
// buffer holds the kind while the form runs and after it.
FormResponse<store::KindRecord> RunUpdateKind(KindFormServices services, FormRequest<store::KindRecord> request,
                                              QWidget* parent = nullptr);
// The same as a KindForm for windows that run it (the browse, the Options window).
KindForm KindFormOnScreen(KindFormServices services, QWidget* parent = nullptr);

class UpdateKind final : public QDialog {
  Q_OBJECT
 public:
  UpdateKind(KindFormServices services, int request, QWidget* parent = nullptr);
  ~UpdateKind() override;

  // Performs the opening; false when the form ended without its window (a delete, a given-up
  // insert, a failed read).
  bool Start();
  // Ends the form and returns the response.
  int Finish();

  // For tests: the controls by their role.
  QLineEdit* Extension() const { return extension_; }
  QLineEdit* Description() const { return desc_; }
  QTreeWidget* Macros() const { return macros_; }
  QCheckBox* Disabled() const { return disabled_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void Display();
  void ShowMacros();
  void AcceptOk();

  KindFormModel model_;
  ui::WindowFrame* frame_ = nullptr;
  bool shown_ = false;
  QLineEdit* extension_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QTreeWidget* macros_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QCheckBox* disabled_ = nullptr;
};

}  // namespace kwimp::editing
