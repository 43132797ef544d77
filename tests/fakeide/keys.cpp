#include "tests/fakeide/keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/text.h"
#include "platform/x11/key_mapping.h"

namespace kwimp::fakeide {
namespace {

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == 0x1B) {
      out += "\\e";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

TypedKey ReadKey(XKeyEvent& event) {
  char buffer[32] = {};
  TypedKey key;
  const int n = XLookupString(&event, buffer, sizeof buffer, &key.keysym, nullptr);
  if (const char32_t cp = kwimp::x11::CodePointForKeysym(key.keysym); cp != 0 && !(event.state & ControlMask))
    kwimp::text::AppendUtf8(key.text, cp);
  else
    key.text.assign(buffer, static_cast<std::size_t>(n));
  key.state = event.state;
  return key;
}

void LogKey(std::FILE* log, const TypedKey& key, bool inDialog) {
  const char* name = XKeysymToString(key.keysym);
  std::string modifiers;
  if (key.state & ShiftMask) modifiers += 'S';
  if (key.state & ControlMask) modifiers += 'C';
  if (key.state & Mod1Mask) modifiers += 'A';
  if (key.state & LockMask) modifiers += 'L';
  std::fprintf(log, "%s\t%s\t%s%s\n", name ? name : "NoSymbol", Escaped(key.text).c_str(), modifiers.c_str(),
               inDialog ? "\tfind" : "");
  std::fflush(log);
}

std::optional<EditKey> EditKeyFor(KeySym keysym) {
    switch (keysym) {
    case XK_Return: case XK_KP_Enter: return EditKey::kReturn;
    case XK_BackSpace: return EditKey::kBackspace;
    case XK_Delete: case XK_KP_Delete: return EditKey::kDelete;
    case XK_Tab: return EditKey::kTab;
    case XK_Home: case XK_KP_Home: return EditKey::kHome;
    case XK_End: case XK_KP_End: return EditKey::kEnd;
    case XK_Left: case XK_KP_Left: return EditKey::kLeft;
    case XK_Right: case XK_KP_Right: return EditKey::kRight;
    case XK_Up: case XK_KP_Up: return EditKey::kUp;
    case XK_Down: case XK_KP_Down: return EditKey::kDown;
    default: return std::nullopt;
  }
}

std::u32string Printable(const TypedKey& key) {
  std::u32string out;
  if (key.state & (ControlMask | Mod1Mask)) return out;
  for (std::size_t i = 0; i < key.text.size();) {
    const auto c = kwimp::text::NextCodePoint(key.text, i);
    if (c && *c >= 0x20 && *c != 0x7F) out += *c;
  }
  return out;
}

}  // namespace kwimp::fakeide
