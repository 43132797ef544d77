#include "store/file_pass.h"

#include "store/errors.h"
#include "store/layout.h"

namespace kwimp::store {

FilePass::FilePass(store::Session& session, store::File file, std::string readLabel)
    : session_(session), file_(file), readLabel_(std::move(readLabel)),
      recordSize_(store::DeclarationOf(file).layout->recordSize) {}

void FilePass::FastScan(bool on) { session_.store.SendOption(file_, on ? "QUICKSCAN=on" : "QUICKSCAN=off"); }

bool FilePass::Start() {
  total_ = session_.store.RecordCount(file_) * recordSize_;
  if (session_.store.SetToFile(file_) != store::kNoError) session_.warnings.StandardWarning(36);
  return Read();
}

bool FilePass::ReadNext() { return Read(); }

bool FilePass::Read() {
  const int code = session_.store.ReadNext(file_);
  if (code == store::kNoError) return true;
  if (code == store::kRecordNotAvailable) {
    reachedEnd_ = true;
  } else {
    session_.warnings.StandardWarning(35, readLabel_);
  }
  return false;
}

}  // namespace kwimp::store
