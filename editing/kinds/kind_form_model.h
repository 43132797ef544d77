#pragma once
// UpdateKind without its widgets: the opening of each request (the kind an insert stores at
// once, the confirmed delete), the list of macros with the kind's links as marks, the marks
// written the moment they change, OK for an insert or a change, and the clean-up of an insert
// that is given up. The form edits the Kind buffer in place.
#include <functional>
#include <string>
#include <vector>

#include "editing/kinds/located_list.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "store/file_use.h"

namespace kwimp::editing {

struct MacroRow {
  std::string name;  // 80
  bool marked = false;
  std::string position;
};

enum class KindFormStep { kShowWindow, kClosed };
enum class KindFormOk { kClose, kStayOpen };

class KindFormModel {
 public:
  // `busy` shows (true) and hides (false) the busy cursor around the transactions.
  // `clipboard` keeps the user's version when another station's change wins.
  KindFormModel(store::Session& session, msgbox::MessageBox& box, clipboard::Clipboard& clipboard, int request,
                std::function<void(bool)> busy = {});
  ~KindFormModel();
  KindFormModel(const KindFormModel&) = delete;
  KindFormModel& operator=(const KindFormModel&) = delete;

  // Opens the files and performs what the request does before the window shows: an insert
  // stores the new kind, a delete asks and deletes. kClosed: the form ends without its window.
  KindFormStep Open();
  int Request() const { return request_; }
  int Response() const { return response_; }
  std::string Title() const;
  store::KindRecord& Kind() { return s_.store.Kind(); }

  // Refills the macro rows; false when a read failed (warning 35 shown): the window closes.
  bool FillMacros();
  const std::vector<MacroRow>& Rows() const { return rows_; }
  int Selected() const { return selected_; }
  // The user set or cleared a row's mark: the link is written at once, and the row's mark is
  // then what the link file holds.
  void SetMark(int row, bool marked);
  // A plain move onto a row: its macro is read again.
  void Reread(int row);

  KindFormOk Ok();
  // Ends the form: an insert not completed takes its kind and links away again; the files are
  // given back. Returns the response.
  int Close();

 private:
  bool TakeFiles();
  KindFormStep InsertAtOpening();
  KindFormStep DeleteAtOpening();
  KindFormOk SaveInsert();
  KindFormOk SaveChange();
  bool ReadRow(int row);
  int Busy(const std::function<int()>& transaction);
  bool Unchanged() const;

  store::Session& s_;
  msgbox::MessageBox& box_;
  clipboard::Clipboard& clipboard_;
  int request_;
  std::function<void(bool)> busy_;
  int response_;
  bool inserted_ = false;
  bool closed_ = false;
  std::vector<store::File> held_;
  store::KindRecord snapshot_;
  std::string kindPosition_;  // of the form's kind, which links are written for
  std::vector<MacroRow> rows_;
  int selected_ = kNoRow;
};

}  // namespace kwimp::editing
