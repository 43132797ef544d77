#pragma once
// Event sounds through PlaySoundW and MessageBeep, all asynchronous.
#include "platform/sound.h"

namespace kwimp::win32 {

class Win32Sound final : public sound::Sound {
 public:
  // A missing file plays nothing: not even the system's default sound in its place.
  void PlayFile(const std::string& name) override;
  void Beep() override;
  void Information() override;
};

}  // namespace kwimp::win32
