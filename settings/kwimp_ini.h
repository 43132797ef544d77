#pragma once
// kwimp.ini: every section and key the program reads or writes, and the one reader and writer of
// the file. No other code spells a section or key of it.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "settings/profile_writes.h"

namespace kwimp::settings {
namespace ini {

inline constexpr char kSounds[] = "Sounds";
inline constexpr char kMute[] = "Mute";  // "0" or "1"

inline constexpr char kModifiers[] = "Modifiers";
inline constexpr char kPrefix[] = "Prefix";
inline constexpr char kSuffix[] = "Suffix";

inline constexpr char kIdentification[] = "Identification";
inline constexpr char kMe[] = "Me";

inline constexpr char kOptions[] = "Options";
inline constexpr char kKeyCodeFileName[] = "KeyCodeFileName";

// One section per window that remembers its placement, named after the window.
inline constexpr char kMain[] = "Main";
inline constexpr char kUpdateMacro[] = "UpdateMacro";
inline constexpr char kParmsIn[] = "ParmsIn";
inline constexpr char kBrowseKinds[] = "BrowseKinds";
inline constexpr char kUpdateKind[] = "UpdateKind";
inline constexpr char kGetKeycode[] = "GetKeycode";

// The keys of each window section: the normal rectangle in dialog units, and "Yes" or "No".
inline constexpr char kXPosit[] = "XPosit";
inline constexpr char kYPosit[] = "YPosit";
inline constexpr char kWidth[] = "Width";
inline constexpr char kHeight[] = "Height";
inline constexpr char kMaximize[] = "Maximize";

// In [UpdateMacro]: the number of the macro form's selected tab.
inline constexpr char kSelectedTab[] = "?Sheet1";

}  // namespace ini

// The stored text, or `fallback` when the file, the section or the key is missing.
std::string ReadIni(std::string_view section, std::string_view key, std::string_view fallback = "");

// The stored value as a number: missing, empty or not numeric gives 0.
long ReadIniNumber(std::string_view section, std::string_view key);

// Writes the value, telling the user when it did not reach the file; true when it did.
bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              Telling telling = Telling::kOncePerFile);

// Writes several keys of one section that belong together; when any of them did not reach the
// file, the user is told once, of `what`. True when all did.
bool WriteIniKeys(std::string_view section, std::initializer_list<std::pair<std::string_view, std::string_view>> values,
                  std::string_view what, Telling telling);

}  // namespace kwimp::settings
