// GETINI MEMORY
#include <filesystem>
#include <iterator>

#include "platform/memory.h"
#include "platform/profile.h"
#include "playback/expr/builtins.h"

namespace kwimp::expr {
namespace {

// A file that does not exist gives the empty text, not the default: the default stands for a
// missing entry only.
Value GetIni(const Args& a) {
  const std::string file = a.Text(3, "");
  std::error_code ec;
  if (!std::filesystem::exists(profile::ResolvePath(file), ec)) return Value::Text("");
  return Value::Text(profile::Read(a.Text(0), a.Text(1), a.Text(2, ""), file));
}

Value Memory(const Args&) { return Value::Number(static_cast<double>(memory::AvailableBytes())); }

const Builtin kSystem[] = {
    {"GETINI", 2, 4, true, GetIni},
    {"MEMORY", 0, 0, false, Memory},
};

}  // namespace

BuiltinTable SystemBuiltins() { return {std::begin(kSystem), std::end(kSystem)}; }

}  // namespace kwimp::expr
