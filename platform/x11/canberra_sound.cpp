#include "platform/x11/canberra_sound.h"

#include <canberra.h>

#include "platform/x11/sound_file.h"

namespace kwimp::x11 {

CanberraSound::CanberraSound() {
  if (ca_context_create(&context_) != CA_SUCCESS) context_ = nullptr;
}

CanberraSound::~CanberraSound() {
  if (context_) ca_context_destroy(context_);
}

void CanberraSound::PlayFile(const std::string& name) {
  if (!context_) return;
  const auto file = FindSoundFile(name, ProgramDirectory());
  if (file.empty()) return;
  ca_context_play(context_, 0, CA_PROP_MEDIA_FILENAME, file.c_str(), nullptr);
}

void CanberraSound::Beep() { PlayEvent("bell-window-system"); }

void CanberraSound::Information() { PlayEvent("dialog-information"); }

void CanberraSound::PlayEvent(const char* eventId) {
  if (context_) ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId, nullptr);
}

}  // namespace kwimp::x11
