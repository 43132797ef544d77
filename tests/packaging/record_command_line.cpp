// Stands in for Kwimp.exe where a test sees how another program starts it: after a moment
// (%KWIMP_RECORD_SLEEP% milliseconds, else one second), so that a caller that does not wait has
// gone on, it writes its command line (UTF-8) to the file %KWIMP_RECORD% names, and ends with the
// exit code %KWIMP_RECORD_EXIT% gives.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int Number(const wchar_t* variable, int otherwise) {
  const wchar_t* value = _wgetenv(variable);
  return value ? _wtoi(value) : otherwise;
}

int wmain() {
  Sleep(static_cast<DWORD>(Number(L"KWIMP_RECORD_SLEEP", 1000)));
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
  return Number(L"KWIMP_RECORD_EXIT", 0);
}
