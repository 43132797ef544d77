#include "store/file_use.h"

#include "store/errors.h"
#include "store/layout.h"

namespace kwimp::store {

FileUse::FileUse(Store& store, Warnings& warnings) : store_(store), warnings_(warnings) {}

bool FileUse::OpenRecordFile(File file, bool mayCreate) {
  const std::string name = store_.FileName(file);
  int code = store_.OpenFile(file, OpenMode::kShared);
  if (code == kFileLocked) {
    store_.SendOption(file, "Recover=10");
    code = store_.OpenFile(file, OpenMode::kShared);
  }
  if (code == kNoError || code == kFileAlreadyOpen) return true;
  switch (code) {
    case kFileNotFound:
      if (!mayCreate || store_.CreateFile(file) != kNoError) {
        warnings_.StandardWarning(4, name);
        return false;
      }
      if (store_.OpenFile(file, OpenMode::kShared) == kNoError) return true;
      warnings_.StandardWarning(5, name);
      return false;
    case kInvalidDeclaration:
      warnings_.StandardWarning(1, name);
      return false;
    case kKeysMustBeRebuilt:
      if (warnings_.StandardWarning(2, name) != msgbox::kYes) return false;
      if (store_.RebuildKeys(file) != kNoError) {
        warnings_.StandardWarning(3, name);
        return false;
      }
      code = store_.OpenFile(file, OpenMode::kShared);
      if (code == kNoError || code == kFileAlreadyOpen) return true;
      break;
    default:
      break;
  }
  warnings_.StandardWarning(30, name);
  warnings_.Halt("Disk Error");
  return false;
}

bool FileUse::Take(File file) {
  int& count = counts_[static_cast<std::size_t>(file)];
  if (count == 0 && !OpenRecordFile(file, DeclarationOf(file).layout->mayCreate)) return false;
  ++count;
  return true;
}

void FileUse::Give(File file) {
  int& count = counts_[static_cast<std::size_t>(file)];
  if (count == 0) return;
  if (--count == 0) store_.CloseFile(file);
}

}  // namespace kwimp::store
