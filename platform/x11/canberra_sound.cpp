#include "platform/x11/canberra_sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include "platform/sound_file.h"

namespace kwimp::x11 {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a machine without a sound card on standard error at every sound; libcanberra
// loads it as a plug-in, so its message handler is reached through the same shared library.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    setHandler(IgnoreAlsaMessage);
  // Kept loaded: the handler must stay in place for libcanberra's later use of the library.
}

}  // namespace

CanberraSound::CanberraSound() {
  QuietenAlsa();
  if (ca_context_create(&context_) != CA_SUCCESS) context_ = nullptr;
}

CanberraSound::~CanberraSound() {
  if (context_) ca_context_destroy(context_);
}

void CanberraSound::PlayFile(const std::string& name) {
  if (!context_) return;
  const auto file = sound::FindSoundFile(name, sound::ProgramDirectory());
  if (file.empty()) return;
  ca_context_play(context_, 0, CA_PROP_MEDIA_FILENAME, file.c_str(), nullptr);
}

void CanberraSound::Beep() { PlayEvent("bell-window-system"); }

void CanberraSound::Information() { PlayEvent("dialog-information"); }

void CanberraSound::PlayEvent(const char* eventId) {
  if (context_) ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId, nullptr);
}

}  // namespace kwimp::x11
