#include "platform/windows_path.h"

// On Windows a Windows file name is a name of this system already; there is no Wine prefix to
// map it into (a program under Wine sees the prefix's drives as its own).
namespace kwimp::windows_path {

std::filesystem::path WinePrefix() { return {}; }

std::string LocalName(std::string_view name, const std::filesystem::path&) { return std::string(name); }

std::string LocalName(std::string_view name) { return std::string(name); }

}  // namespace kwimp::windows_path
