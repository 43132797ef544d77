#pragma once
// The numbered warnings, the halt box and the stop box, and the error state that the clean-up
// transactions save for the next warning.
#include <functional>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "store/store.h"

namespace kwimp::store {

// Ends the program; the real one never returns, a test's records the status and returns.
using EndProgram = std::function<void(int exitStatus)>;
EndProgram ExitProcess();

struct SavedError {
  int code = 0;
  std::string text;  // at most 255 characters
  int ownCode = 0;
  std::string ownText;
};

class Warnings {
 public:
  Warnings(Store& store, msgbox::MessageBox& box, EndProgram endProgram);

  // Shows catalogue message `number` and returns the button pressed; a message that ends the
  // program shows the halt box after it.
  int StandardWarning(int number, std::string_view text1 = {}, std::string_view text2 = {});
  // Caption "Halt", then the end of the program with status 1: it ends on a failure.
  void Halt(std::string_view text);
  // Caption "Stop"; "&Abort" ends the program with status 1, "&Ignore" returns kIgnore.
  int Stop(std::string_view text);

  // Notes the store's error as it is now and rolls back the transaction.
  void SaveErrorState();
  const SavedError& Saved() const { return saved_; }

  // The error description {E}; clears the saved error state.
  std::string ErrorDescription();

 private:
  Store& store_;
  msgbox::MessageBox& box_;
  EndProgram end_;
  SavedError saved_;
};

}  // namespace kwimp::store
