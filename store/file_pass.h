#pragma once
// The store side of a long pass: one record file read in its stored order, with the standard
// warnings for a pass that cannot be prepared (36) or a read that fails (35).
#include <string>

#include "store/file_use.h"
#include "store/record_pass.h"

namespace kwimp::store {

class FilePass : public RecordPass {
 public:
  // `readLabel` names the file in the warning for a failed read.
  FilePass(store::Session& session, store::File file, std::string readLabel);

  void FastScan(bool on) override;
  bool Start() override;
  bool ReadNext() override;
  int RecordSize() const override { return recordSize_; }
  // The records' own bytes: the database file's size says little about them.
  std::int64_t Total() const override { return total_; }

  // True once a read met the end of the file (not after a failed read).
  bool ReachedEnd() const { return reachedEnd_; }

 protected:
  store::Session& session_;
  store::File file_;

 private:
  bool Read();

  std::string readLabel_;
  int recordSize_;
  std::int64_t total_ = 0;
  bool reachedEnd_ = false;
};

}  // namespace kwimp::store
