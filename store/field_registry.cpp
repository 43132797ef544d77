#include "store/field_registry.h"

#include "store/layout.h"

namespace kwimp::store {

FieldVariables FieldsOf(const Store& store, File file) {
  const Declaration& d = DeclarationOf(file);
  FieldVariables out;
  for (const auto& f : d.layout->fields) {
    const FieldDef* field = &f;
    out.emplace_back(d.prefix + ":" + f.name, [&store, file, field]() -> std::string {
      const Value v = field->get(store.Buffer(file));
      if (const auto* t = std::get_if<std::string>(&v)) return Stored(*t, field->width);
      return std::to_string(std::get<std::int64_t>(v));
    });
  }
  return out;
}

FieldVariables OpenFields(const Store& store) {
  FieldVariables out;
  for (int i = 0; i < kFileCount; ++i) {
    if (!store.IsOpen(static_cast<File>(i))) continue;
    auto fields = FieldsOf(store, static_cast<File>(i));
    out.insert(out.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
  }
  return out;
}

}  // namespace kwimp::store
