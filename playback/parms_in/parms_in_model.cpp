#include "playback/parms_in/parms_in_model.h"

#include "platform/text.h"

namespace kwimp::playback {

ParmsInFields ParameterFieldsOf(store::MacroRecord& m) {
  ParmsInFields fields;
  fields.parameters = {&m.parm1, &m.parm2, &m.parm3, &m.parm4};
  fields.defaults = {&m.default1, &m.default2, &m.default3, &m.default4};
  fields.strokes = &m.strokes;
  fields.showStrokes = m.showStrokes != 0;
  return fields;
}

ParmsInModel::ParmsInModel(ParmsInFields fields, ExpandFn expand) : fields_(fields), expand_(std::move(expand)) {
  for (int n = 0; n < 4; ++n) {
    std::string* field = fields_.parameters[n];
    if (!field) continue;
    labels_[n] = std::string(text::TrimRight(*field));
    *field = fields_.defaults[n] ? text::Fit(*fields_.defaults[n], kParameterWidth) : "";
  }
}

std::string ParmsInModel::Value(int n) const {
  return fields_.parameters[n] ? *fields_.parameters[n] : std::string();
}

void ParmsInModel::SetValue(int n, std::string_view typed) {
  if (fields_.parameters[n] && Asked(n)) *fields_.parameters[n] = text::Fit(typed, kParameterWidth);
}

int ParmsInModel::FirstAsked() const {
  for (int n = 0; n < 4; ++n)
    if (Asked(n)) return n;
  return -1;
}

std::string ParmsInModel::Preview() const {
  if (!fields_.showStrokes || !fields_.strokes || !expand_) return {};
  return expand_(text::TrimRight(*fields_.strokes));
}

std::vector<int> ParmsInModel::HiddenRows() const {
  std::vector<int> rows;
  for (int n = 0; n < 4; ++n)
    if (!Asked(n)) rows.push_back(n);
  if (!fields_.showStrokes) rows.push_back(kPreviewRow);
  return rows;
}

}  // namespace kwimp::playback
