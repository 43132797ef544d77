#pragma once
// The keys the stand-in receives: what each one typed, its line in the key log, and what it
// means to the editor.
#include <X11/Xlib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "tests/fakeide/editor.h"

namespace kwimp::fakeide {

// One key press as the log and the editor see it.
struct TypedKey {
  KeySym keysym = NoSymbol;
  std::string text;  // UTF-8
  unsigned state = 0;
};

TypedKey ReadKey(XKeyEvent& event);
// One line: keysym name, text, modifiers, and "find" for a key the find dialog received.
void LogKey(std::FILE* log, const TypedKey& key, bool inDialog);
// The editing key a keysym stands for, if any.
std::optional<EditKey> EditKeyFor(KeySym keysym);
// Characters a key types into a text: none for control characters and shortcuts.
std::u32string Printable(const TypedKey& key);

}  // namespace kwimp::fakeide
