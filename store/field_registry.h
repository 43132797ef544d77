#pragma once
// The record fields by their names ("MCR:NAME", "KND2:DESC"), for stroke expressions. A window
// binds each pair into the expression evaluator after it opened its files.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"

namespace kwimp::store {

using FieldGetter = std::function<std::string()>;
using FieldVariables = std::vector<std::pair<std::string, FieldGetter>>;

// The fields of one declaration. Getters read the buffer when called: texts as stored (cut to
// the field's width, no trailing blanks), numbers in decimal.
FieldVariables FieldsOf(const Store& store, File file);

// The fields of every open declaration.
FieldVariables OpenFields(const Store& store);

}  // namespace kwimp::store
