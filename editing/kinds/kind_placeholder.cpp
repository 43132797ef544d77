#include "editing/kinds/kind_placeholder.h"

#include "platform/text.h"

namespace kwimp::editing {
namespace {

constexpr char32_t kPrivateUse = 0xE000;
constexpr int kDigitBits = 12;  // three characters of 4096 values hold every positive identifier
constexpr char kMarker[] = "\xEE\x80\x80";  // U+E000 opens the description

}  // namespace

void StampPlaceholder(store::KindRecord& kind) {
  const auto id = static_cast<std::uint32_t>(kind.id);
  kind.extension.clear();
  for (int digit = 2; digit >= 0; --digit)
    text::AppendUtf8(kind.extension, kPrivateUse + ((id >> (digit * kDigitBits)) & 0xFFF));
  kind.desc = std::string(kMarker) + "unsaved new kind " + std::to_string(kind.id);
}

bool IsPlaceholder(const store::KindRecord& kind) { return kind.desc.starts_with(kMarker); }

std::string ShownDescription(std::string_view desc) {
  return desc.starts_with(kMarker) ? "(" + std::string(desc.substr(sizeof kMarker - 1)) + ")" : std::string(desc);
}

std::string ShownDescription(const store::KindRecord& kind) { return ShownDescription(kind.desc); }

}  // namespace kwimp::editing
