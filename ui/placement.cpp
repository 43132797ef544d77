#include "ui/placement.h"

#include "platform/profile.h"
#include "settings/kwimp_ini.h"
#include "settings/process_settings.h"
#include "settings/profile_writes.h"

namespace kwimp::ui {
namespace {

long ReadNumber(const std::string& file, const std::string& section, const char* key) {
  return settings::ProfileNumber(profile::Read(section, key, "", file));
}

void WriteNumber(const std::string& file, const std::string& section, const char* key, int value) {
  settings::WriteProfile(section, key, std::to_string(value), file);
}

}  // namespace

void SaveWindowPos(PlacedWindow& window, const std::string& file, const std::string& section) {
  // The normal rectangle is read in the maximized state: leaving it would show the window again
  // in its normal state while it closes (and the change arrives only later on some systems).
  const bool maximized = window.IsMaximized();
  // A minimized window has no position worth keeping; the last one stays.
  if (window.IsMinimized()) return;
  const Rect r = window.NormalRect();
  settings::WriteProfile(section, settings::ini::kMaximize, maximized ? "Yes" : "No", file);
  WriteNumber(file, section, settings::ini::kXPosit, r.x);
  WriteNumber(file, section, settings::ini::kYPosit, r.y);
  WriteNumber(file, section, settings::ini::kWidth, r.width);
  WriteNumber(file, section, settings::ini::kHeight, r.height);
}

bool HasStoredSize(const std::string& file, const std::string& section) {
  for (const char* key : {settings::ini::kXPosit, settings::ini::kYPosit, settings::ini::kWidth, settings::ini::kHeight})
    if (ReadNumber(file, section, key) == 0) return false;
  return true;
}

void RestoreWindowPos(PlacedWindow& window, const std::string& file, const std::string& section) {
  const long x = ReadNumber(file, section, settings::ini::kXPosit);
  if (x == 0) return;
  if (!window.IsMaximized()) {
    const long y = ReadNumber(file, section, settings::ini::kYPosit);
    if (y != 0) {
      if (window.IsResizable()) {
        const long w = ReadNumber(file, section, settings::ini::kWidth);
        const long h = ReadNumber(file, section, settings::ini::kHeight);
        if (w != 0 && h != 0)
          window.MoveAndSize({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)});
      } else {
        window.Move(static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
  if (profile::Read(section, settings::ini::kMaximize, "", file) == "Yes") {
    window.ShowMaximized();
  } else {
    window.ShowNormal();
  }
}

}  // namespace kwimp::ui
