#include "platform/typed_keys.h"

#include "platform/text.h"

namespace kwimp::keyboard {

std::vector<TextKey> KeysForText(std::string_view utf8) {
  std::vector<TextKey> out;
  out.reserve(utf8.size());
  bool afterCarriageReturn = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = text::NextCodePoint(utf8, i);
    if (!cp) continue;
    const bool lineFeed = *cp == U'\n';
    if (*cp == U'\r' || (lineFeed && !afterCarriageReturn)) {
      out.push_back({TextKey::kEnter});
    } else if (*cp == U'\t') {
      out.push_back({TextKey::kTab});
    } else if (*cp == U'\b') {
      out.push_back({TextKey::kBackspace});
    } else if (*cp == 0x1B) {
      out.push_back({TextKey::kEscape});
    } else if (!(*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0))) {
      out.push_back({TextKey::kCharacter, *cp});
    }
    afterCarriageReturn = *cp == U'\r';
  }
  return out;
}

std::optional<MouseClick> MouseClickForVirtualKey(int vk) {
  switch (vk) {
    case 0x01: return MouseClick{1, 1};
    case 0x02: return MouseClick{3, 1};
    case 0x03: return MouseClick{2, 1};
    case 0x05: return MouseClick{1, 2};
    case 0x06: return MouseClick{3, 2};
    case 0x07: return MouseClick{2, 2};
    default: return std::nullopt;
  }
}

bool IsMouseReleaseCode(int vk) { return vk >= 0x81 && vk <= 0x83; }

}  // namespace kwimp::keyboard
