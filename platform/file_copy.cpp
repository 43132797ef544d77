#include "platform/file_copy.h"

namespace kwimp::files {
namespace fs = std::filesystem;

std::error_code CopyIfMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return {};
  fs::path part = to;
  part += ".part";
  if (fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) fs::rename(part, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
  }
  return ec;
}

}  // namespace kwimp::files
