#pragma once
// The kind an insert stores at opening, before the user has typed anything. Extension and
// description are both unique keys, so a blank record would collide with any blank kind already
// in the library (left by a crash, held by another process's open form, or saved blank on
// purpose) and every later insert would fail. The placeholder carries values made from its own
// new identifier instead, in characters of Unicode's private use area that no one types: unique
// while the identifier is, never a document's extension, and recognisable. OK replaces them with
// the user's values; giving up the insert deletes the record.
#include <string>
#include <string_view>

#include "store/records.h"

namespace kwimp::editing {

void StampPlaceholder(store::KindRecord& kind);
bool IsPlaceholder(const store::KindRecord& kind);
// The description as the lists show it: a placeholder left behind reads as an unsaved new kind.
std::string ShownDescription(std::string_view desc);
std::string ShownDescription(const store::KindRecord& kind);

}  // namespace kwimp::editing
