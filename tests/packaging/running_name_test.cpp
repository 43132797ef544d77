// The name a running Kwimp marks itself with is the installer's key to it: every spelling of
// one program file must give the one name, and another file another.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_name.h"
#include "platform/win32/running_mark.h"
#include "tests/support/temp_dir.h"

namespace kwimp::win32 {
namespace {

TEST(RunningName, EverySpellingOfOneProgramFileGivesOneName) {
  testing::TempDir dir;
  const auto folder = dir.path() / L"Kwimp Prögram";
  std::filesystem::create_directories(folder / L"sub");
  const auto file = folder / L"Kwimp.exe";
  std::FILE* made = _wfopen(file.c_str(), L"wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  std::wstring upper = file.wstring();
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  wchar_t shortName[MAX_PATH] = L"";
  GetShortPathNameW(file.c_str(), shortName, MAX_PATH);

  const std::wstring name = RunningName(file.wstring());
  EXPECT_EQ(name.rfind(L"Kwimp ", 0), 0u);
  EXPECT_EQ(name.find(L'\\'), std::wstring::npos) << "a backslash names a namespace";
  for (const std::wstring& spelling :
       {upper, (folder / L"." / L"Kwimp.exe").wstring(), (folder / L"sub" / L".." / L"Kwimp.exe").wstring(),
        std::wstring(shortName)})
    EXPECT_EQ(RunningName(spelling), name) << files::Utf8Name(spelling);
  EXPECT_NE(RunningName((dir.path() / L"Kwimp.exe").wstring()), name);
}

}  // namespace
}  // namespace kwimp::win32
