#pragma once
// Clipboard text (UTF-8). The GUI reads the system clipboard through Qt; tests use a fake.
#include <string>

namespace kwimp::clipboard {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace kwimp::clipboard
