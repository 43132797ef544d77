#pragma once
// One formatter per picture kind. `body` is the picture without its "@" and type letter; every
// function returns nullopt when the body is not a valid picture of its kind.
#include <optional>
#include <string>
#include <string_view>

namespace kwimp::pictures {

std::optional<std::string> FormatString(std::string_view value, std::string_view body);
std::optional<std::string> FormatNumeric(double value, std::string_view body);
std::optional<std::string> DeformatNumeric(std::string_view text, std::string_view body);
std::optional<std::string> FormatScientific(double value, std::string_view body);
std::optional<std::string> DeformatScientific(std::string_view text, std::string_view body);
std::optional<std::string> FormatDate(long date, std::string_view body);
std::optional<std::string> DeformatDate(std::string_view text, std::string_view body);
std::optional<std::string> FormatTime(long time, std::string_view body);
std::optional<std::string> DeformatTime(std::string_view text, std::string_view body);
// @P and @K take the body with its closing delimiter; `letter` is the opening type letter,
// whose case the closing one must have.
std::optional<std::string> FormatPattern(double value, char letter, std::string_view body);
std::optional<std::string> DeformatPattern(std::string_view text, char letter,
                                           std::string_view body);
std::optional<std::string> FormatKeyIn(std::string_view value, char letter,
                                       std::string_view body);
std::optional<std::string> DeformatKeyIn(std::string_view text, char letter,
                                         std::string_view body);

// Without a picture: the digits, one decimal point and a leading '-' when the text has a '-'
// or '('. `decimal` is the character read as the decimal point; when `grouping` is the same
// character, only its last occurrence is the point.
std::string DeformatPlain(std::string_view text, char decimal = '.', char grouping = ',');

}  // namespace kwimp::pictures
