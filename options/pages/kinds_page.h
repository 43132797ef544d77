#pragma once
// The "Kinds of Kwimps" tab: every kind, disabled ones in grey, with Insert, Change and Delete
// through the kind form.
#include <QWidget>
#include <string>
#include <vector>

#include "options/kind_rows.h"
#include "options/options_services.h"

class QPushButton;
class QTreeWidget;

namespace kwimp::options {

// Grey, for the text of a disabled kind and for its selection bar.
inline const QColor kDisabledKindColour(128, 128, 128);

class KindsPage final : public QWidget {
  Q_OBJECT
 public:
  KindsPage(store::Session& session, UpdateKindFn updateKind, QWidget* parent = nullptr);

  // Refills the list and selects the row of the kind in memory; false when the Kind file could
  // not be read to the end and the window must close.
  bool Fill();

  QTreeWidget* List() const { return list_; }
  QPushButton* InsertButton() const { return insert_; }
  QPushButton* ChangeButton() const { return change_; }
  QPushButton* DeleteButton() const { return delete_; }

 signals:
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseSelectedRow();
  void RunForm(int request);
  void LockChangeAndDelete();

  store::Session& session_;
  UpdateKindFn updateKind_;
  std::vector<KindRow> rows_;
  std::string remembered_;
  QTreeWidget* list_ = nullptr;
  QPushButton* insert_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
};

}  // namespace kwimp::options
