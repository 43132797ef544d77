#include "tests/support/text_lines.h"

#include "platform/text.h"

namespace kwimp::testing {

std::vector<std::string> SplitLines(const std::string& text, const std::string& separator) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> WithoutTrailingBlanks(std::vector<std::string> lines) {
  for (auto& l : lines) l = std::string(text::TrimRight(l));
  return lines;
}

}  // namespace kwimp::testing
