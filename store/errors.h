#pragma once
// The store's error codes and the texts it reports for them.
#include <string>

namespace kwimp::store {

enum ErrorCode : int {
  kNoError = 0,
  kFileNotFound = 2,
  kAccessDenied = 5,
  kFileLocked = 32,
  kRecordNotAvailable = 33,
  kRecordNotFound = 35,
  kFileNotOpen = 37,
  kDuplicateKey = 40,
  kKeysMustBeRebuilt = 46,
  kInvalidDeclaration = 47,
  kFileAlreadyOpen = 52,
  kCannotCreate = 54,
  kRecordChanged = 89,
  kFileSystemError = 90,
};

// The text the store reports for a code; "" for 0.
std::string ErrorText(int code);

}  // namespace kwimp::store
