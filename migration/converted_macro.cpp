#include "migration/converted_macro.h"

#include <cctype>

#include "platform/text.h"

namespace kwimp::migration {
namespace {

constexpr std::size_t kNameWidth = 80;
constexpr std::size_t kStrokesWidth = 2000;
constexpr std::string_view kOldParameter = "{A1}";
constexpr std::string_view kNewParameter = "{Parm1}";

// "{A1}" is ASCII, so a byte-wise search without regard to case cannot match inside a longer
// UTF-8 character.
std::size_t FindOldParameter(std::string_view s) {
  for (std::size_t i = 0; i + kOldParameter.size() <= s.size(); ++i) {
    std::size_t n = 0;
    while (n < kOldParameter.size() &&
           std::toupper(static_cast<unsigned char>(s[i + n])) == static_cast<unsigned char>(kOldParameter[n]))
      ++n;
    if (n == kOldParameter.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string ConvertedName(std::string_view oldName) {
  return text::Cut(std::string(kBranch) + std::string(text::TrimRight(oldName)), kNameWidth);
}

std::string ConvertedStrokes(std::string_view oldStrokes) {
  std::string s(oldStrokes);
  for (std::size_t at = FindOldParameter(s); at != std::string::npos; at = FindOldParameter(s))
    s = text::Cut(s.replace(at, kOldParameter.size(), kNewParameter), kStrokesWidth);
  return s;
}

store::MacroRecord ConvertedMacro(const store::OldMacroRecord& old) {
  store::MacroRecord m;
  m.name = ConvertedName(old.name);
  m.desc = old.desc;
  m.strokes = ConvertedStrokes(old.strokes);
  if (FindOldParameter(old.strokes) != std::string::npos) m.parm1 = "?";
  return m;
}

}  // namespace kwimp::migration
