#include "store/errors.h"

namespace kwimp::store {

std::string ErrorText(int code) {
  switch (code) {
    case kNoError: return "";
    case kFileNotFound: return "File Not Found";
    case kAccessDenied: return "Access Denied";
    case kFileLocked: return "File Is Already Locked";
    case kRecordNotAvailable: return "Record Not Available";
    case kRecordNotFound: return "Record Not Found";
    case kFileNotOpen: return "File Not Open";
    case kDuplicateKey: return "Creates Duplicate Key";
    case kKeysMustBeRebuilt: return "Key File Must Be Rebuilt";
    case kInvalidDeclaration: return "Invalid Record Declaration";
    case kFileAlreadyOpen: return "File Already Open";
    case kCannotCreate: return "Unable To Create File";
    case kRecordChanged: return "Record Changed By Another Station";
    case kFileSystemError: return "File System Error";
    default: return "Unknown Error";
  }
}

}  // namespace kwimp::store
