#pragma once
// Event sounds on Linux through libcanberra, which plays in the background and stays silent
// without an audio device or sound theme.
#include "platform/sound.h"

struct ca_context;

namespace kwimp::x11 {

class CanberraSound final : public sound::Sound {
 public:
  CanberraSound();
  ~CanberraSound() override;
  CanberraSound(const CanberraSound&) = delete;
  CanberraSound& operator=(const CanberraSound&) = delete;

  void PlayFile(const std::string& name) override;
  void Beep() override;
  void Information() override;

 private:
  void PlayEvent(const char* eventId);
  ca_context* context_ = nullptr;
};

}  // namespace kwimp::x11
