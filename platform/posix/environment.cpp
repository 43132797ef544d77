#include <cstdlib>

#include "platform/environment.h"

namespace kwimp::environment {

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void Set(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

void Unset(const std::string& name) { unsetenv(name.c_str()); }

}  // namespace kwimp::environment
