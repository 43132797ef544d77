#include "settings/profile_writes.h"

#include <cstdio>
#include <set>

#include "platform/profile.h"
#include "platform/text.h"

namespace kwimp::settings {
namespace {

msgbox::MessageBox* g_box = nullptr;

std::set<std::string>& FilesTold() {
  static std::set<std::string> told;
  return told;
}

}  // namespace

void SetProfileMessageBox(msgbox::MessageBox* box) { g_box = box; }

std::string EntryName(std::string_view section, std::string_view key) {
  return "[" + std::string(text::TrimRight(section)) + "] \"" + std::string(text::TrimRight(key)) + "\"";
}

void TellFailedWrite(std::string_view file, std::string_view what, Telling telling) {
  const std::string path = profile::ResolvePath(file);
  const bool first = FilesTold().insert(path).second;
  if (!first && telling == Telling::kOncePerFile) return;
  const std::string text = "Kwimp could not save " + std::string(what) + " in " + path +
                           ".|The file is read-only, or its folder cannot be written; it keeps what it held before.";
  if (g_box) {
    g_box->Show({text, "Kwimp", msgbox::Icon::kExclamation, msgbox::kOk, msgbox::kOk});
  } else {
    std::string line = text;
    for (char& c : line)
      if (c == '|') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

bool WriteProfile(std::string_view section, std::string_view key, std::string_view value, std::string_view file,
                  Telling telling) {
  if (profile::Write(section, key, value, file)) return true;
  TellFailedWrite(file, EntryName(section, key), telling);
  return false;
}

}  // namespace kwimp::settings
