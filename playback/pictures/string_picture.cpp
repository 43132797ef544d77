#include "platform/text.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"
#include "playback/pictures/pictures.h"

namespace kwimp::pictures {

// @Sn: left-justified in n characters, cut or padded with blanks.
std::optional<std::string> FormatString(std::string_view value, std::string_view body) {
  PictureReader reader(body);
  const auto width = reader.Number(kMaxPictureWidth);
  if (!width || *width == 0 || !reader.AtEnd()) return std::nullopt;
  std::string out = text::Cut(value, *width);
  out.append(*width - text::CharCount(out), ' ');
  return out;
}

}  // namespace kwimp::pictures
