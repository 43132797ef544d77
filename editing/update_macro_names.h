#pragma once
// The names the macro form lets a macro have. A name is a path whose branches the tree shows as
// rows, so a blank name or an empty branch would make a row that shows nothing (or no row at
// all). And the macro an insert stores at opening carries a placeholder name of its own until
// OK: unique by its identifier, so a form given up by a crash, or held open by another copy of
// Kwimp, leaves nothing in the way of a later insert; the tree lists a leftover as it is, where
// it can be deleted.
#include <cstdint>
#include <string>
#include <string_view>

namespace kwimp::editing {

std::string PlaceholderName(std::int32_t id);

// What is wrong with `name` as a user's macro name, as the message tells it; empty when nothing.
std::string NameProblem(std::string_view name);

}  // namespace kwimp::editing
