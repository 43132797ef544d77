#pragma once
// Keystroke injection through SendInput. The calling thread only queues; a worker sends the
// keys in small batches, checking before each batch that the foreground window still belongs
// to the target. Text goes as Unicode key events, so neither the layout nor Caps Lock can
// change it; IDE key codes go as virtual keys with their scan codes.
#include <memory>

#include "platform/keyboard.h"

namespace kwimp::win32 {

class Win32WindowSystem;

class Win32Keyboard final : public keyboard::Keyboard {
 public:
  // Keys sent with one SendInput call between two looks at the foreground window.
  static constexpr unsigned kBatch = 8;

  explicit Win32Keyboard(const Win32WindowSystem& windows);
  // Drops what is not delivered yet and releases what it holds down.
  ~Win32Keyboard() override;
  Win32Keyboard(const Win32Keyboard&) = delete;
  Win32Keyboard& operator=(const Win32Keyboard&) = delete;

  void InjectText(std::string_view text) override;
  void InjectKey(int code) override;
  void SetTarget(window_system::WindowHandle target) override;
  void DropPending() override;
  keyboard::Delivery Result() const override;
  keyboard::Delivery Await(std::chrono::milliseconds timeout) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kwimp::win32
