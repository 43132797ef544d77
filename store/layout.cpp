#include "store/layout.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"

namespace kwimp::store {
namespace {

template <class R>
FieldDef Text(std::string name, std::string R::*member, int width) {
  return {std::move(name), FieldType::kText, width,
          [member](const void* r) -> Value { return static_cast<const R*>(r)->*member; },
          [member](void* r, const Value& v) { static_cast<R*>(r)->*member = std::get<std::string>(v); },
          [member](void* r) -> std::string& { return static_cast<R*>(r)->*member; }};
}

template <class R, class N>
FieldDef Number(std::string name, N R::*member, FieldType type, int width) {
  return {std::move(name), type, width,
          [member](const void* r) -> Value { return static_cast<std::int64_t>(static_cast<const R*>(r)->*member); },
          [member](void* r, const Value& v) { static_cast<R*>(r)->*member = static_cast<N>(std::get<std::int64_t>(v)); },
          {}};
}

template <class R>
FieldDef Long(std::string name, std::int32_t R::*member) {
  return Number(std::move(name), member, FieldType::kLong, 4);
}
template <class R>
FieldDef Byte(std::string name, std::uint8_t R::*member) {
  return Number(std::move(name), member, FieldType::kByte, 1);
}

const Layout& KindLayout() {
  static const Layout layout{
      "kind.tps", 64, false, 1,
      {Long("ID", &KindRecord::id), Text("EXTENSION", &KindRecord::extension, 3),
       Text("DESC", &KindRecord::desc, 40), Long("XPOS", &KindRecord::xPos), Long("YPOS", &KindRecord::yPos),
       Long("WIDTH", &KindRecord::width), Long("HEIGHT", &KindRecord::height),
       Byte("DISABLED", &KindRecord::disabled)},
      {{"IdKey", {0}, false, true}, {"DescKey", {2}, false, false}, {"ExtKey", {1}, false, false}}};
  return layout;
}

const Layout& MacroLayout() {
  using M = MacroRecord;
  static const Layout layout{
      "macro2", 4729, false, 1,
      {Text("NAME", &M::name, 80), Text("DESC", &M::desc, 2000), Text("STROKES", &M::strokes, 2000),
       Text("PARM1", &M::parm1, 80), Text("DEFAULT1", &M::default1, 80), Text("PARM2", &M::parm2, 80),
       Text("DEFAULT2", &M::default2, 80), Text("PARM3", &M::parm3, 80), Text("DEFAULT3", &M::default3, 80),
       Text("PARM4", &M::parm4, 80), Text("DEFAULT4", &M::default4, 80), Byte("SHOWSTROKES", &M::showStrokes),
       Long("ID", &M::id), Long("HOTKEYCODE", &M::hotKeyCode)},
      {{"KeyName", {0}, true, false}, {"IdKey", {12}, true, true}, {"HotKey", {13}, true, false}}};
  return layout;
}

const Layout& MacroKindLayout() {
  static const Layout layout{
      "MACROKIND", 8, false, 1,
      {Long("KINDID", &MacroKindRecord::kindId), Long("MACROID", &MacroKindRecord::macroId)},
      {{"MacroKindKey", {1, 0}, true, true}, {"KindMacroKey", {0, 1}, true, false}}};
  return layout;
}

const Layout& KeyStrokeLayout() {
  static const Layout layout{
      "KEYSTROKE", 26, true, 1,
      {Text("NAME", &KeyStrokeRecord::name, 20),
       Number("CODE", &KeyStrokeRecord::code, FieldType::kDecimal, 6)},
      {{"KeyName", {0}, true, false}, {"KeyCode", {1}, true, false}}};
  return layout;
}

const Layout& OldMacroLayout() {
  static const Layout layout{
      "macro", 2060, false, 1,
      {Text("NAME", &OldMacroRecord::name, 20), Text("DESC", &OldMacroRecord::desc, 40),
       Text("STROKES", &OldMacroRecord::strokes, 2000)},
      {{"KeyName", {0}, true, false}}};
  return layout;
}

const Layout& EditorLayout() {
  using E = EditorRecord;
  static const Layout layout{
      "EDITOR", 812, true, 1,
      {Long("ID", &E::id), Text("NAME", &E::name, 40), Text("TITLE", &E::title, 255),
       Text("CLASS", &E::windowClass, 255), Text("PROGRAM", &E::program, 255), Byte("NEWLINE", &E::newLine),
       Byte("BLANKBEFOREENTER", &E::blankBeforeEnter), Byte("PACE", &E::pace)},
      {{"IdKey", {0}, false, true}, {"KeyName", {1}, false, false}}};
  return layout;
}

const std::vector<Declaration>& Declarations() {
  static const std::vector<Declaration> all{
      {File::Kind, "Kind", "KND", &KindLayout(), "kind"},
      {File::Kind2, "Kind2", "KND2", &KindLayout(), "kind"},
      {File::Macro, "Macro", "MCR", &MacroLayout(), "macro2"},
      {File::MacroKind, "MacroKind", "MCRKND", &MacroKindLayout(), "macrokind"},
      {File::KeyStroke, "KeyStroke", "KYSTRK", &KeyStrokeLayout(), "keystroke"},
      {File::OldMacro, "OldMacro", "OLDMAC", &OldMacroLayout(), "oldmacro"},
      {File::Editor, "Editor", "EDT", &EditorLayout(), "editor"},
  };
  return all;
}

const std::vector<KeyRef>& Keys() {
  static const std::vector<KeyRef> all = [] {
    std::vector<KeyRef> keys;
    for (const auto& d : Declarations())
      for (std::size_t i = 0; i < d.layout->keys.size(); ++i)
        keys.push_back({d.file, static_cast<int>(i), d.prefix + ":" + d.layout->keys[i].name});
    return keys;
  }();
  return all;
}

}  // namespace

const FieldDef& Layout::Field(std::string_view name) const {
  for (const auto& f : fields)
    if (f.name == name) return f;
  throw std::logic_error("no field " + std::string(name));
}

const Declaration& DeclarationOf(File file) { return Declarations()[static_cast<std::size_t>(file)]; }

// The Key enumeration lists the keys in declaration order, so it indexes the table directly.
const KeyRef& KeyOf(Key key) { return Keys()[static_cast<std::size_t>(key)]; }

std::string DiskName(std::string_view declared) {
  std::string name(text::TrimRight(declared));
  if (name.find('.') == std::string::npos) name += ".TPS";
  return name;
}

std::string Shadow(std::string_view text) { return text::Upper(text::TrimRight(text)); }

void ShadowInto(std::string_view text, int width, std::string& out) {
  out.assign(text::TrimRight(text::CutView(text, static_cast<std::size_t>(width))));
  text::UpperInPlace(out);
}

std::string Stored(std::string_view text, int width) {
  return std::string(text::TrimRight(text::Cut(text, static_cast<std::size_t>(width))));
}

}  // namespace kwimp::store
