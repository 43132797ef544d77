#pragma once
// One formatter per picture kind. `body` is the picture without its "@" and type letter.
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::pictures {

std::optional<std::string> FormatString(std::string_view value, std::string_view body);
// Without a picture: the digits, one decimal point and a leading '-' when the text has a '-'
// or '('; `decimal` is the character read as the decimal point.
std::string DeformatPlain(std::string_view text, char decimal = '.');

}  // namespace kwimp::pictures
