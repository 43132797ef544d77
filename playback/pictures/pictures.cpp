/*
 * Directs each picture to the formatter or deformatter of its kind. Split takes off the '@' and
 * the type letter, the letter is compared in upper case, and the rest goes on as the body. A
 * nullopt from the chosen function is passed back unchanged.
 */
#include "playback/pictures/pictures.h"

#include "platform/text.h"
#include "playback/pictures/numbers.h"
#include "playback/pictures/picture_kinds.h"
#include "playback/pictures/picture_reader.h"

namespace kwimp::pictures {
namespace {

// The picture without surrounding blanks, when it starts with '@' and a type letter.
bool Split(std::string_view picture, char& letter, std::string_view& body) {
  picture = text::Trim(picture);
  if (picture.size() < 2 || picture[0] != '@') return false;
  letter = picture[1];
  body = picture.substr(2);
  return true;
}

}  // namespace

std::optional<std::string> Format(std::string_view value, std::string_view picture) {
  char letter = '\0';
  std::string_view body;
  if (!Split(picture, letter, body)) return std::nullopt;
  switch (text::Upper(std::string_view(&letter, 1))[0]) {
    case 'N': return FormatNumeric(TextToNumber(value), body);
    case 'E': return FormatScientific(TextToNumber(value), body);
    case 'S': return FormatString(value, body);
    // Dates and times go through WholeNumber so that a huge value is limited before it becomes a
    // long.
    case 'D': return FormatDate(WholeNumber(TextToNumber(value)), body);
    case 'T': return FormatTime(WholeNumber(TextToNumber(value)), body);
    // The letter is passed as written, not in upper case, because the closing delimiter must match
    // its case.
    case 'P': return FormatPattern(TextToNumber(value), letter, body);
    case 'K': return FormatKeyIn(value, letter, body);
    default: return std::nullopt;
  }
}

std::optional<std::string> Deformat(std::string_view text, std::string_view picture) {
  // An empty picture is handled before Split, which would reject it.
  if (text::Trim(picture).empty()) return DeformatPlain(text);
  char letter = '\0';
  std::string_view body;
  if (!Split(picture, letter, body)) return std::nullopt;
  switch (text::Upper(std::string_view(&letter, 1))[0]) {
    case 'N': return DeformatNumeric(text, body);
    case 'E': return DeformatScientific(text, body);
    case 'S':
      // Formatting an empty text serves only to check the picture; the text itself comes back as
      // it is, padding included.
      if (!FormatString("", body)) return std::nullopt;
      return std::string(text);
    case 'D': return DeformatDate(text, body);
    case 'T': return DeformatTime(text, body);
    case 'P': return DeformatPattern(text, letter, body);
    case 'K': return DeformatKeyIn(text, letter, body);
    default: return std::nullopt;
  }
}

}  // namespace kwimp::pictures
