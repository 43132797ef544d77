#include "store/warnings.h"

#include <cstdlib>

#include "platform/text.h"
#include "store/errors.h"

namespace kwimp::store {
namespace {

using msgbox::Icon;

constexpr std::size_t kDescriptionWidth = 150;
constexpr std::size_t kSavedTextWidth = 255;

struct Message {
  int number;
  const char* caption;
  Icon icon;
  int buttons;
  int defaultButton;
  const char* text;       // {1}, {2}, {1l} (text1 in lower case), {E}
  const char* haltText;   // non-null: the program ends after it
};

constexpr int kOk = msgbox::kOk, kYes = msgbox::kYes, kNo = msgbox::kNo, kRetry = msgbox::kRetry,
              kCancel = msgbox::kCancel;
constexpr Icon kE = Icon::kExclamation, kQ = Icon::kQuestion;

constexpr Message kCatalogue[] = {
    {1, "Invalid File", kE, kOk, kOk, "Error: ({E}) accessing {1}.  Press OK to end this application.", "Invalid File!"},
    {2, "Invalid Key", kQ, kYes | kNo, kYes, "{1} key file is invalid.  Do you want to rebuild the key?", nullptr},
    {3, "Key Rebuild Error", kE, kOk, kOk, "Error: ({E}) repairing key for {1}.  Press OK to end this application.",
     "Error Rebuilding Key!"},
    {4, "File Creation Error", kE, kOk, kOk, "Error: ({E}) creating {1}.  Press OK to end this application.",
     "File Creation Error!"},
    {5, "File Creation Error", kE, kOk, kOk,
     "Error: ({E}) opening created file:{1}.  Press OK to end this application.", "File Creation Error!"},
    {14, "Record Insert Error", kE, kOk, kOk, "An error was experienced during the update of record.  Error: {E}.",
     nullptr},
    {15, "Update Operation Error", kE, kOk, kOk,
     "An error ({E}) was experienced when attempting to update a record from the file.  Probable Cause: {1}.",
     nullptr},
    {16, "Record Update Error", kE, kYes | kNo | kCancel, kCancel,
     "An error was experienced changing this record.  Do you want to try to save again?", nullptr},
    {17, "Delete Operation Error", kE, kOk, kOk,
     "An error ({E}) was experienced when attempting to delete a record from the file {1}.", nullptr},
    {18, "Record Update Error", kE, kYes | kNo | kCancel, kCancel,
     "An error was experienced deleting this record.  Do you want to try to save again?", nullptr},
    {24, "Duplicate Key Error", kE, kOk, kOk, "Adding this record creates a duplicate entry for the key:{1}", nullptr},
    {25, "Auto Increment Error", kE, kRetry | kCancel, kCancel,
     "Attempts to automatically number this record have failed.  Error: {E}.", nullptr},
    {30, "File Access Error", kE, kOk, kOk, "File ({1}) could not be opened.  Error: {E}.", nullptr},
    {31, "Process DELETE Error", kE, kOk, kOk,
     "An error was experienced when deleting a record from the {2} file.  Error: {E}", nullptr},
    {32, "Confirm Delete", kQ, kOk | kCancel, kCancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.", nullptr},
    {34, "Transaction Framing Error", kE, kOk, kOk,
     "Error: ({E}) attempting to frame the {1l} transaction on {2}.  {1} transaction cancelled.", nullptr},
    {35, "Record Retrieval Error", kE, kOk, kOk,
     "Error: ({E}) attempting to access a record from the {1} file.  Returning to previous window.", nullptr},
    {36, "View Open Error", kE, kOk, kOk,
     "Error: ({E}) attempting to open the current VIEW. Filter and Range Limits ignored.", nullptr},
};

const Message* Find(int number) {
  for (const auto& m : kCatalogue)
    if (m.number == number) return &m;
  return nullptr;
}

// One pass over the template, so braces inside the inserted texts stay as they are.
std::string Fill(std::string_view pattern, std::string_view t1, std::string_view t2, std::string_view e) {
  const std::string lower = text::Lower(t1);
  const std::pair<std::string_view, std::string_view> slots[] = {{"{1}", t1}, {"{2}", t2}, {"{1l}", lower}, {"{E}", e}};
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    bool replaced = false;
    for (const auto& [name, value] : slots) {
      if (pattern.substr(i, name.size()) == name) {
        out += value;
        i += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += pattern[i++];
  }
  return out;
}

std::string Described(std::string_view text, int code) {
  return std::string(text::TrimRight(text)) + " (" + std::to_string(code) + ")";
}

}  // namespace

EndProgram ExitProcess() {
  return [](int status) { std::exit(status); };
}

Warnings::Warnings(Store& store, msgbox::MessageBox& box, EndProgram endProgram)
    : store_(store), box_(box), end_(std::move(endProgram)) {}

std::string Warnings::ErrorDescription() {
  std::string e;
  if (saved_.code != 0) {
    e = saved_.code == kFileSystemError ? Described(saved_.ownText, saved_.ownCode) : Described(saved_.text, saved_.code);
  } else if (store_.ErrorCode() == kFileSystemError) {
    e = Described(store_.OwnError(), store_.OwnErrorCode());
  } else {
    e = Described(store_.Error(), store_.ErrorCode());
  }
  saved_ = SavedError{};
  return text::Cut(e, kDescriptionWidth);
}

void Warnings::SaveErrorState() {
  saved_.code = store_.ErrorCode();
  saved_.text = text::Cut(store_.Error(), kSavedTextWidth);
  saved_.ownCode = store_.OwnErrorCode();
  saved_.ownText = text::Cut(store_.OwnError(), kSavedTextWidth);
  if (store_.InTransaction()) store_.Rollback();
}

int Warnings::StandardWarning(int number, std::string_view text1, std::string_view text2) {
  const int codeNow = saved_.code != 0 ? saved_.code : store_.ErrorCode();
  const std::string e = ErrorDescription();
  const Message* m = Find(number);
  if (!m) return kOk;
  const std::string_view t1 = text::TrimRight(text1), t2 = text::TrimRight(text2);
  msgbox::Request request{Fill(m->text, t1, t2, e), m->caption, m->icon, m->buttons, m->defaultButton};
  // A caller may add a line, such as where the user's own version went.
  if (number == 15 && (codeNow == 0 || codeNow == kRecordChanged))
    request.text = "This record was changed by another station." + (t2.empty() ? "" : "|" + std::string(t2));
  if (number == 31 && t1 == "Put") {
    request.caption = "Process PUT Error";
    request.text = Fill("An error was experienced when making changes to the {2} file.  Error: {E}", t1, t2, e);
  }
  const int answer = box_.Show(request);
  if (m->haltText) Halt(m->haltText);
  if (number == 2 && answer != kYes) Halt("Invalid Key!");
  return m->buttons == kOk ? kOk : answer;
}

void Warnings::Halt(std::string_view text) {
  box_.Show({std::string(text), "Halt", Icon::kError, kOk, kOk});
  end_(1);
}

int Warnings::Stop(std::string_view text) {
  const int answer = box_.Show({std::string(text), "Stop", Icon::kError, msgbox::kAbort | msgbox::kIgnore, msgbox::kAbort});
  if (answer == msgbox::kAbort) end_(1);
  return answer;
}

}  // namespace kwimp::store
