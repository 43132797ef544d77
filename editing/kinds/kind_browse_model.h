#pragma once
// BrowseKinds without its widgets: the kinds in description order, the row the locate text
// selects, and Insert, Change and Delete through the kind form.
#include <functional>
#include <string>
#include <vector>

#include "editing/kinds/located_list.h"
#include "editing/record_form.h"
#include "store/file_use.h"

namespace kwimp::editing {

struct KindRow {
  std::string desc;  // 40
  std::string extension;  // 3
  bool disabled = false;
  std::string position;
};

// The kind form as the browse runs it (UpdateKind on screen, a script in tests).
using KindForm = std::function<FormResponse<store::KindRecord>(FormRequest<store::KindRecord>)>;

class KindBrowseModel {
 public:
  KindBrowseModel(store::Session& session, KindForm form);
  ~KindBrowseModel();
  KindBrowseModel(const KindBrowseModel&) = delete;
  KindBrowseModel& operator=(const KindBrowseModel&) = delete;

  // Takes the Kind file; false when it could not be opened.
  bool Open();

  // Refills the rows; false when a read failed (warning 35 shown): the window closes.
  bool Fill();
  const std::vector<KindRow>& Rows() const { return rows_; }
  // kNoRow, a row, or one past the last row when the locate text matches none.
  int Selected() const { return selected_; }

  // A row chosen in the list: its record is read again into the Kind buffer. "&Change" and
  // "&Delete" are for a chosen row only.
  bool Choose(int row);
  bool HasChosenRow() const { return chosen_ != kNoRow; }

  // Each runs the kind form and refills; false when the refill failed.
  bool Insert();
  bool Change();
  bool Delete();

 private:
  void RunForm(int request);
  bool RunOnChosen(int request);

  store::Session& s_;
  KindForm form_;
  bool held_ = false;
  std::vector<KindRow> rows_;
  int selected_ = kNoRow;
  int chosen_ = kNoRow;
};

}  // namespace kwimp::editing
