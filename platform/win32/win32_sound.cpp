#include "platform/win32/win32_sound.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/sound_file.h"

namespace kwimp::win32 {

void Win32Sound::PlayFile(const std::string& name) {
  const auto file = sound::FindSoundFile(name, sound::ProgramDirectory());
  if (file.empty()) return;
  PlaySoundW(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void Win32Sound::Beep() { MessageBeep(MB_OK); }

void Win32Sound::Information() { MessageBeep(MB_ICONASTERISK); }

}  // namespace kwimp::win32
