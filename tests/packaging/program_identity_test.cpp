// What the Windows programs and the installer say about themselves: the one version number,
// the manifest a normal account and a high-density screen need, and our icons.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/file_name.h"
#include "tests/packaging/package_files.h"

namespace kwimp::testing {
namespace {

struct Program {
  const char* name;
  std::filesystem::path file;
};

std::vector<Program> Programs() {
  return {{"Kwimp.exe", HostFile(KWIMP_PROGRAM)}, {"kwimp-cli.exe", HostFile(KWIMP_CLI_PROGRAM)}, {"setup", SetupProgram()}};
}

std::string Narrow(const std::wstring& w) { return files::Utf8Name(std::filesystem::path(w)); }

// The fixed version ("a.b.c.d") and the strings of the first translation; empty when the file
// has no version resource.
struct VersionInfo {
  std::string fixed;
  std::map<std::string, std::string> strings;
};

VersionInfo ReadVersion(const std::filesystem::path& file) {
  VersionInfo info;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return info;
  std::string data(size, '\0');
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return info;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
    info.fixed = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                 "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof *translation)
    return info;
  wchar_t block[64];
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
  for (const wchar_t* key : {L"ProductName", L"ProductVersion", L"FileVersion", L"CompanyName"}) {
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), (std::wstring(block) + key).c_str(), reinterpret_cast<void**>(&value), &length) &&
        value)
      info.strings[Narrow(key)] = Narrow(value);
  }
  return info;
}

// A resource of the file, as bytes; empty when there is none.
std::string Resource(const std::filesystem::path& file, LPCWSTR type, LPCWSTR name) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string bytes;
  if (HRSRC found = FindResourceW(module, name, type))
    if (HGLOBAL loaded = LoadResource(module, found))
      bytes.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
  FreeLibrary(module);
  return bytes;
}

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR*>(found) = IS_INTRESOURCE(name) ? name : nullptr;
  return FALSE;
}

// The pixel sizes of the file's first icon group (Windows shows the first as the file's icon).
std::set<int> IconSizes(const std::filesystem::path& file) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  LPWSTR first = nullptr;
  EnumResourceNamesW(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&first));
  FreeLibrary(module);
  if (!first) return {};
  // GRPICONDIR: 6 bytes of head, then 14 bytes an entry, the width first (0 for 256).
  const std::string group = Resource(file, RT_GROUP_ICON, first);
  std::set<int> sizes;
  for (std::size_t at = 6; at + 14 <= group.size(); at += 14) {
    const int width = static_cast<unsigned char>(group[at]);
    sizes.insert(width == 0 ? 256 : width);
  }
  return sizes;
}

// The same from an .ico file: 6 bytes of head, then 16 bytes an entry.
std::set<int> IconFileSizes(const std::filesystem::path& file) {
  const std::string ico = Contents(file);
  std::set<int> sizes;
  for (std::size_t at = 6; at + 16 <= ico.size() && sizes.size() < static_cast<unsigned char>(ico[4]); at += 16) {
    const int width = static_cast<unsigned char>(ico[at]);
    sizes.insert(width == 0 ? 256 : width);
  }
  return sizes;
}

std::string FourParts(std::string version) {
  for (auto dots = std::count(version.begin(), version.end(), '.'); dots < 3; ++dots) version += ".0";
  return version;
}

TEST(ProgramIdentity, EachProgramAndTheInstallerCarryTheOneVersion) {
  for (const Program& p : Programs()) {
    SCOPED_TRACE(p.name);
    VersionInfo info = ReadVersion(p.file);
    EXPECT_EQ(info.fixed, FourParts(KWIMP_VERSION)) << "no version resource, or another version";
    EXPECT_EQ(info.strings["ProductVersion"], KWIMP_VERSION);
    EXPECT_EQ(info.strings["ProductName"], "Kwimp");
    EXPECT_EQ(info.strings["CompanyName"], "The Kwimp developers");
  }
}

TEST(ProgramIdentity, EachManifestRunsAsTheUserWithPerMonitorDpiAndCommonControls6OnWindows10) {
  for (const Program& p : Programs()) {
    SCOPED_TRACE(p.name);
    const std::string manifest = Resource(p.file, RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    for (const char* part : {"level=\"asInvoker\"", "PerMonitorV2", "Microsoft.Windows.Common-Controls",
                             "version=\"6.0.0.0\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
      EXPECT_NE(manifest.find(part), std::string::npos) << "the manifest lacks " << part << ":\n" << manifest;
  }
}

TEST(ProgramIdentity, KwimpAndTheInstallerShowOurIconsAtEverySizeWindowsAsksFor) {
  const std::set<int> sizes{16, 20, 24, 32, 40, 48, 64, 256};
  EXPECT_EQ(IconSizes(HostFile(KWIMP_PROGRAM)), sizes) << "Kwimp.exe";
  // NSIS puts in its own icon unless given one; ours has exactly these sizes.
  ASSERT_EQ(IconFileSizes(HostFile(KWIMP_SETUP_ICON)), sizes);
  EXPECT_EQ(IconSizes(SetupProgram()), sizes) << "the installer";
}

}  // namespace
}  // namespace kwimp::testing
