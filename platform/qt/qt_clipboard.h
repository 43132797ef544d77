#pragma once
// The system clipboard through Qt (text only); needs a QGuiApplication.
#include "platform/clipboard.h"

namespace kwimp::qt {

class QtClipboard final : public clipboard::Clipboard {
 public:
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

}  // namespace kwimp::qt
