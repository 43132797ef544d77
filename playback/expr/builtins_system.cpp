// GETINI MEMORY
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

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

// Available physical memory in bytes; 0 where the system does not say.
Value Memory(const Args&) {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    double kilobytes = 0;
    if (fields >> key >> kilobytes && key == "MemAvailable:")
      return Value::Number(kilobytes * 1024);
  }
  return Value::Number(0);
}

const Builtin kSystem[] = {
    {"GETINI", 2, 4, true, GetIni},
    {"MEMORY", 0, 0, false, Memory},
};

}  // namespace

BuiltinTable SystemBuiltins() { return {std::begin(kSystem), std::end(kSystem)}; }

}  // namespace kwimp::expr
