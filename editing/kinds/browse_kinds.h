#pragma once
// BrowseKinds: every kind in description order, with Insert, Change and Delete through the kind
// form. The main window opens it with "Maintain Kinds of Kwimps".
#include <QDialog>

#include "editing/kinds/kind_browse_model.h"
#include "editing/kinds/update_kind.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kwimp::ui {
class WindowFrame;
}

namespace kwimp::editing {

// Runs the browse modally over the kind form on screen.
void RunBrowseKinds(KindFormServices services, QWidget* parent = nullptr);

class BrowseKinds final : public QDialog {
  Q_OBJECT
 public:
  BrowseKinds(store::Session& session, KindForm form, QWidget* parent = nullptr);

  // Opens the file and fills the list; false when the window is to close at once.
  bool Start();
  void Finish();

  // For tests: the controls by their role.
  QTreeWidget* List() const { return list_; }
  QPushButton* InsertButton() const { return insert_; }
  QPushButton* ChangeButton() const { return change_; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* CloseButton() const { return close_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void ShowRows();
  void ChooseRow(QTreeWidgetItem* item);
  void AfterForm(bool filled);

  KindBrowseModel model_;
  ui::WindowFrame* frame_ = nullptr;
  bool shown_ = false;
  QTreeWidget* list_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* insert_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
};

}  // namespace kwimp::editing
