#pragma once
#include "platform/clipboard.h"

namespace kwimp::fake {

class MemoryClipboard final : public clipboard::Clipboard {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string text;
};

}  // namespace kwimp::fake
