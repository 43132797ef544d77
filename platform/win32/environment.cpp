#include <stdlib.h>

#include "platform/environment.h"
#include "platform/win32/utf16.h"

namespace kwimp::environment {

// The C runtime's copy, which _wgetenv reads and children inherit through it.
std::optional<std::string> Get(const std::string& name) {
  const wchar_t* value = _wgetenv(win32::Widen(name).c_str());
  if (!value) return std::nullopt;
  return win32::Narrow(value);
}

void Set(const std::string& name, const std::string& value) {
  // An empty value would remove the variable; an environment that holds empty values cannot
  // be had through the C runtime on Windows.
  _wputenv_s(win32::Widen(name).c_str(), win32::Widen(value).c_str());
}

void Unset(const std::string& name) { _wputenv_s(win32::Widen(name).c_str(), L""); }

}  // namespace kwimp::environment
