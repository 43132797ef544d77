#include "playback/pictures/pictures.h"

#include "platform/text.h"
#include "playback/pictures/picture_kinds.h"

namespace kwimp::pictures {

std::optional<std::string> Format(std::string_view value, std::string_view picture) {
  picture = text::Trim(picture);
  if (picture.size() < 2 || picture[0] != '@') return std::nullopt;
  const std::string_view body = picture.substr(2);
  switch (picture[1]) {
    case 'S': case 's': return FormatString(value, body);
    default: return std::nullopt;
  }
}

std::optional<std::string> Deformat(std::string_view text, std::string_view picture) {
  picture = text::Trim(picture);
  if (picture.empty()) return DeformatPlain(text);
  if (picture.size() < 2 || picture[0] != '@') return std::nullopt;
  const std::string_view body = picture.substr(2);
  switch (picture[1]) {
    case 'S': case 's':
      if (!FormatString("", body)) return std::nullopt;
      return std::string(text);
    default: return std::nullopt;
  }
}

}  // namespace kwimp::pictures
