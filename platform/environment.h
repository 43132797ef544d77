#pragma once
// The process environment in UTF-8 on every system (on Windows the narrow C runtime calls use
// the ANSI code page, which cannot hold every name).
#include <optional>
#include <string>

namespace kwimp::environment {

// The variable's value; nullopt when it is not set.
std::optional<std::string> Get(const std::string& name);

// The value, or `fallback` when the variable is not set or empty.
std::string GetOr(const std::string& name, const std::string& fallback);

// Sets (or, with Unset, removes) a variable for this process and the children it starts.
void Set(const std::string& name, const std::string& value);
void Unset(const std::string& name);

}  // namespace kwimp::environment
