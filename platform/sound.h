#pragma once
// Short event sounds, played asynchronously. A missing file or a machine without an audio device
// plays nothing and reports nothing.
#include <string>

namespace kwimp::sound {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts playing a WAV file. A name without a directory is looked up in the current (data)
  // directory, then beside the program and in the resources folder beside it.
  virtual void PlayFile(const std::string& name) = 0;
  // The system's default beep.
  virtual void Beep() = 0;
  // The system's information sound.
  virtual void Information() = 0;
};

}  // namespace kwimp::sound
