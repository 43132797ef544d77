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

// An editor the user described, tried after the IDE's own layouts in the order of the ids.
struct EditorRecord {
  std::int32_t id = 0;
  std::string name;          // 40
  std::string title;         // 255: a pattern over the window's title
  std::string windowClass;   // 255: a pattern over its class, blank for any
  std::string program;       // 255: a pattern over its program's file name, blank for any
  std::uint8_t newLine = 0;  // 0: Enter copies the indentation; 1: it starts at column 1
  std::uint8_t blankBeforeEnter = 0;
  std::uint8_t pace = 0;     // 0: by the window; 1: full speed; 2: the pace for programs under Wine
  bool operator==(const EditorRecord&) const = default;
};

// The declarations. Kind and Kind2 are two declarations of one file.
enum class File { Kind, Kind2, Macro, MacroKind, KeyStroke, OldMacro, Editor };
inline constexpr int kFileCount = 7;

// The keys, named after their file and purpose (MCR:KeyName is McrKeyName).
enum class Key {
  KndIdKey, KndDescKey, KndExtKey,
  Knd2IdKey, Knd2DescKey, Knd2ExtKey,
  McrKeyName, McrIdKey, McrHotKey,
  MacroKindKey, KindMacroKey,
  KystrkKeyName, KystrkKeyCode,
  OldmacKeyName,
  EdtIdKey, EdtKeyName,
};

inline constexpr std::int64_t kDecimalMax = 99'999'999'999;  // 11 digits

// ClearToLowest: the lowest value of a field's type, so a pass set at it starts before every
// record with the same leading components.
inline void ClearToLowest(std::int32_t& field) { field = std::numeric_limits<std::int32_t>::min(); }
inline void ClearToLowest(std::int64_t& field) { field = -kDecimalMax; }
inline void ClearToLowest(std::uint8_t& field) { field = 0; }
inline void ClearToLowest(std::string& field) { field.clear(); }

}  // namespace kwimp::store
