#pragma once
// The record layouts of the macro store and the names of its declarations and keys.
// Text fields hold UTF-8 without trailing blanks; the store cuts them to their widths on writing.
#include <cstdint>
#include <limits>
#include <string>

namespace kwimp::store {

struct KindRecord {
  std::int32_t id = 0;
  std::string extension;  // 3
  std::string desc;       // 40
  std::int32_t xPos = 0;
  std::int32_t yPos = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t disabled = 0;
};

struct MacroRecord {
  std::string name;     // 80
  std::string desc;     // 2000
  std::string strokes;  // 2000
  std::string parm1, default1, parm2, default2, parm3, default3, parm4, default4;  // 80 each
  std::uint8_t showStrokes = 0;
  std::int32_t id = 0;
  std::int32_t hotKeyCode = 0;

  bool operator==(const MacroRecord&) const = default;
};

struct MacroKindRecord {
  std::int32_t kindId = 0;
  std::int32_t macroId = 0;
};

struct KeyStrokeRecord {
  std::string name;       // 20, upper case
  std::int64_t code = 0;  // packed decimal of 11 digits
};

struct OldMacroRecord {
  std::string name;     // 20
  std::string desc;     // 40
  std::string strokes;  // 2000
};

// The declarations. Kind and Kind2 are two declarations of one file.
enum class File { Kind, Kind2, Macro, MacroKind, KeyStroke, OldMacro };
inline constexpr int kFileCount = 6;

// The keys, named after their file and purpose (MCR:KeyName is McrKeyName).
enum class Key {
  KndIdKey, KndDescKey, KndExtKey,
  Knd2IdKey, Knd2DescKey, Knd2ExtKey,
  McrKeyName, McrIdKey, McrHotKey,
  MacroKindKey, KindMacroKey,
  KystrkKeyName, KystrkKeyCode,
  OldmacKeyName,
};

inline constexpr std::int64_t kDecimalMax = 99'999'999'999;  // 11 digits

// ClearToLowest: the lowest value of a field's type, so a pass set at it starts before every
// record with the same leading components.
inline void ClearToLowest(std::int32_t& field) { field = std::numeric_limits<std::int32_t>::min(); }
inline void ClearToLowest(std::int64_t& field) { field = -kDecimalMax; }
inline void ClearToLowest(std::uint8_t& field) { field = 0; }
inline void ClearToLowest(std::string& field) { field.clear(); }

}  // namespace kwimp::store
