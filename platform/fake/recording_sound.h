#pragma once
// A sound service that records what it was asked to play.
#include <string>
#include <vector>

#include "platform/sound.h"

namespace kwimp::fake {

class RecordingSound final : public sound::Sound {
 public:
  void PlayFile(const std::string& name) override { played.push_back(name); }
  void Beep() override { played.push_back("<beep>"); }
  void Information() override { played.push_back("<information>"); }

  std::vector<std::string> played;  // file names, "<beep>" and "<information>" in call order
};

}  // namespace kwimp::fake
