// Stands in for Kwimp.exe where a test sees how another program starts it: after a moment, so
// that a caller that does not wait has gone on, it writes its command line (UTF-8) to the file
// %KWIMP_RECORD% names, and ends with the exit code %KWIMP_RECORD_EXIT% gives.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int wmain() {
  Sleep(1000);
  const wchar_t* line = GetCommandLineW();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string text(bytes > 0 ? bytes - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), bytes, nullptr, nullptr);
  if (const wchar_t* record = _wgetenv(L"KWIMP_RECORD")) {
    if (FILE* out = _wfopen(record, L"wb")) {
      std::fwrite(text.data(), 1, text.size(), out);
      std::fclose(out);
    }
  }
  const wchar_t* code = _wgetenv(L"KWIMP_RECORD_EXIT");
  return code ? _wtoi(code) : 0;
}
