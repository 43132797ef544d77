#include <windows.h>
#include <shellapi.h>

#include "platform/arguments.h"
#include "platform/win32/utf16.h"

namespace kwimp::arguments {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(win32::Narrow(words[i]));
  LocalFree(words);
  return out;
}

}  // namespace kwimp::arguments
