#pragma once
// JSON output of the verbs that print one object per line.
#include <string>
#include <string_view>

namespace kwimp::cli {

// A JSON string, quotes included; a byte that is no part of well-formed UTF-8 becomes U+FFFD.
std::string Json(std::string_view s);

}  // namespace kwimp::cli
