#include "platform/environment.h"

namespace kwimp::environment {

std::string GetOr(const std::string& name, const std::string& fallback) {
  const auto value = Get(name);
  return value && !value->empty() ? *value : fallback;
}

}  // namespace kwimp::environment
