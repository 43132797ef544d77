// The installer and its uninstaller as a user runs them, silently (/S) in the Wine session's
// prefix: for whom it installs, what it writes where, an upgrade over a running Kwimp, and the
// IDE menu entries removed through the program on the way out.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/file_name.h"
#include "platform/win32/running_mark.h"
#include "tests/packaging/package_files.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/fakeide/stand_in_process.h"

namespace kwimp::testing {
namespace {

using std::filesystem::path;

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kwimp";

path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR name = nullptr;
  path found;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &name))) found = name;
  CoTaskMemFree(name);
  return found;
}

std::string Utf8(const path& p) { return files::Utf8Name(p); }

// The uninstall entry's values under `root`, as text (numbers in decimal); empty without one.
std::map<std::string, std::string> UninstallEntry(HKEY root) {
  std::map<std::string, std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256, type = 0;
    BYTE data[4096];
    DWORD size = sizeof data;
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    if (type == REG_DWORD)
      values[Utf8(name)] = std::to_string(*reinterpret_cast<DWORD*>(data));
    else if (type == REG_SZ)
      values[Utf8(name)] = Utf8(reinterpret_cast<wchar_t*>(data));
  }
  RegCloseKey(key);
  return values;
}

// Where a shortcut leads; empty when there is none.
path ShortcutTarget(const path& link) {
  path target;
  IShellLinkW* shellLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shellLink))))
    return target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t found[MAX_PATH] = L"";
    if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shellLink->GetPath(found, MAX_PATH, nullptr, 0)))
      target = found;
    file->Release();
  }
  shellLink->Release();
  return target;
}

std::uintmax_t Kilobytes(const std::map<std::string, std::string>& files) {
  std::uintmax_t bytes = 0;
  for (const auto& [name, contents] : files) bytes += contents.size();
  return bytes / 1024;
}

void Append(const path& file, const std::string& text) {
  std::FILE* out = _wfopen(file.c_str(), L"ab");
  ASSERT_NE(out, nullptr) << Utf8(file);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

// `file` opened as a running program holds its own: others may read it, not write it.
HANDLE Held(const path& file) {
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A visible top-level window of process `id` titled `title`.
HWND WindowOf(DWORD id, const std::wstring& title) {
  struct Search {
    DWORD id;
    std::wstring title;
    HWND found = nullptr;
  } search{id, title};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        wchar_t text[256] = L"";
        GetWindowTextW(w, text, 256);
        if (owner == s->id && IsWindowVisible(w) && s->title == text) s->found = w;
        return s->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(std::filesystem::exists(SetupProgram())) << "no installer " << Utf8(SetupProgram()) << " (make windows makes it)";
    Forget();
    dist_ = FilesUnder(DistFolder());
    ASSERT_FALSE(dist_.empty());
  }
  void TearDown() override {
    Forget();
    SetEnvironmentVariableW(L"KWIMP_RECORD", nullptr);
    SetEnvironmentVariableW(L"KWIMP_RECORD_EXIT", nullptr);
    SetEnvironmentVariableW(L"KWIMP_RECORD_SLEEP", nullptr);
    CoUninitialize();
  }

  // Leaves the prefix without an installation, entries or shortcuts, for the next test.
  void Forget() {
    std::error_code ec;
    for (const path& folder : installed_) std::filesystem::remove_all(folder, ec);
    RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Kwimp");
    for (const path& links : {UserPrograms(), AllUsersPrograms()}) std::filesystem::remove(links / "Kwimp.lnk", ec);
  }

  static path UserPrograms() { return KnownFolder(FOLDERID_Programs); }
  static path AllUsersPrograms() { return KnownFolder(FOLDERID_CommonPrograms); }

  // A folder to install into, removed after the test.
  path Folder(const path& where) {
    installed_.push_back(where);
    return where;
  }
  int Install(const path& folder, const std::vector<std::string>& options = {"/S"}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("/D=" + Utf8(folder));
    return RunAndWait(SetupProgram(), arguments);
  }
  // The installed files but the uninstaller, which the laid-out program does not have.
  static std::map<std::string, std::string> Installed(const path& folder) {
    auto files = FilesUnder(folder);
    files.erase("Uninstall.exe");
    return files;
  }

  TempDir dir;
  std::map<std::string, std::string> dist_;
  std::vector<path> installed_;
};

TEST_F(Installer, InstallsForTheCurrentUserByDefaultAndWritesNoDataOfTheUser) {
  const path data = KnownFolder(FOLDERID_RoamingAppData) / "Kwimp";
  const auto dataBefore = FilesUnder(data);
  const path folder = Folder(KnownFolder(FOLDERID_LocalAppData) / "Programs" / "Kwimp");
  ASSERT_EQ(RunAndWait(SetupProgram(), {"/S"}), 0);

  EXPECT_EQ(Differences(Installed(folder), dist_), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(folder / "Uninstall.exe"));
  auto entry = UninstallEntry(HKEY_CURRENT_USER);
  EXPECT_EQ(entry["DisplayName"], "Kwimp");
  EXPECT_EQ(entry["DisplayVersion"], KWIMP_VERSION);
  EXPECT_EQ(entry["Publisher"], "The Kwimp developers");
  EXPECT_EQ(entry["InstallLocation"], Utf8(folder));
  EXPECT_EQ(entry["DisplayIcon"], Utf8(folder / "Kwimp.exe") + ",0");
  EXPECT_EQ(entry["UninstallString"], "\"" + Utf8(folder / "Uninstall.exe") + "\"");
  const auto size = std::stoull("0" + entry["EstimatedSize"]);
  EXPECT_NEAR(static_cast<double>(size), static_cast<double>(Kilobytes(dist_)), Kilobytes(dist_) * 0.05)
      << "EstimatedSize in KB";
  EXPECT_TRUE(UninstallEntry(HKEY_LOCAL_MACHINE).empty()) << "an entry for all users";
  EXPECT_EQ(ShortcutTarget(UserPrograms() / "Kwimp.lnk"), folder / "Kwimp.exe");
  EXPECT_FALSE(std::filesystem::exists(AllUsersPrograms() / "Kwimp.lnk"));
  // The program lays out each user's library itself, from its own folder.
  EXPECT_EQ(Differences(FilesUnder(data), dataBefore), std::vector<std::string>{});
}

TEST_F(Installer, ForAllUsersInstallsIntoProgramFilesWithEntriesForEveryone) {
  const path folder = Folder(KnownFolder(FOLDERID_ProgramFiles) / "Kwimp");
  ASSERT_EQ(RunAndWait(SetupProgram(), {"/S", "/ALLUSERS"}), 0);

  EXPECT_EQ(Differences(Installed(folder), dist_), std::vector<std::string>{});
  auto entry = UninstallEntry(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(entry["InstallLocation"], Utf8(folder));
  EXPECT_EQ(entry["Publisher"], "The Kwimp developers");
  EXPECT_TRUE(UninstallEntry(HKEY_CURRENT_USER).empty()) << "an entry for the installing user";
  EXPECT_EQ(ShortcutTarget(AllUsersPrograms() / "Kwimp.lnk"), folder / "Kwimp.exe");
  EXPECT_FALSE(std::filesystem::exists(UserPrograms() / "Kwimp.lnk"));
}

// As the installers before this one left it: for all users, the folder under Software\Kwimp.
TEST_F(Installer, AnUpgradeOfAnEarlierInstallationForAllUsersStaysWhereItIs) {
  const path folder = Folder(dir.path() / "Program Files" / "Kwimp");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", REG_SZ, L"Uninstall.exe", 28),
            ERROR_SUCCESS);
  const std::wstring where = folder.wstring();
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Kwimp", L"InstallDir", REG_SZ, where.c_str(),
                            static_cast<DWORD>((where.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_EQ(RunAndWait(SetupProgram(), {"/S"}), 0);

  EXPECT_EQ(Differences(Installed(folder), dist_), std::vector<std::string>{});
  EXPECT_EQ(UninstallEntry(HKEY_LOCAL_MACHINE)["InstallLocation"], Utf8(folder));
  EXPECT_TRUE(UninstallEntry(HKEY_CURRENT_USER).empty()) << "a second installation for the user";
  HKEY old = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Kwimp", 0, KEY_READ, &old), ERROR_SUCCESS)
      << "the earlier installers' key is left";
  if (old) RegCloseKey(old);
}

TEST_F(Installer, AnUpgradeClosesTheRunningKwimpTheNormalWayAndReplacesEveryFile) {
  const path folder = Folder(dir.path() / files::PathOf("Kwimp Ünïcode 漢字"));
  ASSERT_EQ(Install(folder), 0);
  for (const char* file : {"Kwimp.exe", "Qt6Core.dll"}) Append(folder / file, "an older build");
  const path data = dir.path() / "data";
  std::filesystem::copy(folder / "library", data);
  std::filesystem::create_directories(dir.path() / "ide");
  dir.UseAsProfileDirectory();
  StandInIde ide(dir.path() / "ide", {"--title", "Clarion for Windows (E2E.APP)", "--child", "ClaWin0400000_3=C:\\SRC\\MAIN.CLW"});
  ASSERT_EQ(ide.Error(), "");
  Started kwimp(folder / "Kwimp.exe", {Utf8(data)});
  ASSERT_TRUE(Eventually([&] { return WindowOf(kwimp.Id(), L"Kwimp on Clarion Source !") != nullptr; },
                         std::chrono::seconds(60)))
      << "the palette did not show";

  EXPECT_EQ(Install(folder), 0);
  EXPECT_EQ(kwimp.ExitCode(0), 0) << "Kwimp still runs, or did not end by itself";
  EXPECT_EQ(Differences(Installed(folder), dist_), std::vector<std::string>{}) << "files kept from the older build";
  // Closed as at Exit: the palette's placement is saved.
  EXPECT_NE(TempDir::Read(dir.File("kwimp.ini")).find("[Main]"), std::string::npos) << TempDir::Read(dir.File("kwimp.ini"));
}

TEST_F(Installer, AKwimpThatDoesNotEndOrAFileInUseLeavesTheInstallationAsItWas) {
  const path folder = Folder(dir.path() / "Kwimp");
  ASSERT_EQ(Install(folder), 0);
  Append(folder / "Kwimp.exe", "an older build");
  const auto before = FilesUnder(folder);
  const std::wstring running = win32::RunningName((folder / "Kwimp.exe").wstring());
  const struct {
    const char* what;
    std::function<HANDLE()> hold;
  } cases[] = {
      // Marked as running, with no window to take the request: a Kwimp that hangs.
      {"a Kwimp that does not end", [&] { return CreateMutexW(nullptr, FALSE, (L"Global\\" + running).c_str()); }},
      // kwimp-cli, or a Kwimp too old to mark itself.
      {"a program library in use", [&] { return Held(folder / "Qt6Core.dll"); }},
      // A program working on the supplied library where it is installed.
      {"a record file in use", [&] { return Held(folder / "library" / "macro2.TPS"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HANDLE held = c.hold();
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Install(folder), 2);
    CloseHandle(held);
    EXPECT_EQ(Differences(FilesUnder(folder), before), std::vector<std::string>{}) << "changed";
  }
}

TEST_F(Installer, TheUninstallerRemovesTheIdeMenuEntriesThroughTheProgramFirstAndSaysWhenThatFails) {
  const struct {
    int unhookExit, uninstallExit;
  } cases[] = {{0, 0}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("the program's exit code " + std::to_string(c.unhookExit));
    const path folder = Folder(dir.path() / ("Kwimp " + std::to_string(c.unhookExit)));
    ASSERT_EQ(Install(folder), 0);
    std::filesystem::copy_file(HostFile(KWIMP_RECORDER), folder / "Kwimp.exe",
                               std::filesystem::copy_options::overwrite_existing);
    const path record = dir.path() / ("record " + std::to_string(c.unhookExit));
    SetEnvironmentVariableW(L"KWIMP_RECORD", record.c_str());
    SetEnvironmentVariableW(L"KWIMP_RECORD_EXIT", std::to_wstring(c.unhookExit).c_str());

    // _?= runs the uninstaller in place, so it is waited for (and stays behind).
    EXPECT_EQ(RunAndWait(folder / "Uninstall.exe", {"/S", "_?=" + Utf8(folder)}), c.uninstallExit);
    // The program, given a second before it answers, was waited for.
    EXPECT_EQ(Contents(record), "\"" + Utf8(folder / "Kwimp.exe") + "\" /UNHOOK");
    std::vector<std::string> left;
    for (const auto& [name, contents] : FilesUnder(folder)) left.push_back(name);
    EXPECT_EQ(left, std::vector<std::string>{"Uninstall.exe"});
    EXPECT_TRUE(UninstallEntry(HKEY_CURRENT_USER).empty());
    EXPECT_FALSE(std::filesystem::exists(UserPrograms() / "Kwimp.lnk"));
  }
}

// A program that does not answer (the switch unknown to it, a box it shows) holds the uninstaller
// up only for a while: then it is asked to end as a running Kwimp is, and is still running here.
TEST_F(Installer, TheUninstallerWaitsForTheProgramOnlyForAWhile) {
  const path folder = Folder(dir.path() / "Kwimp");
  ASSERT_EQ(Install(folder), 0);
  std::filesystem::copy_file(HostFile(KWIMP_RECORDER), folder / "Kwimp.exe", std::filesystem::copy_options::overwrite_existing);
  const path record = dir.path() / "record";
  SetEnvironmentVariableW(L"KWIMP_RECORD", record.c_str());
  SetEnvironmentVariableW(L"KWIMP_RECORD_SLEEP", L"26000");
  const auto before = FilesUnder(folder);

  EXPECT_EQ(RunAndWait(folder / "Uninstall.exe", {"/S", "_?=" + Utf8(folder)}, 60), 2);
  EXPECT_FALSE(std::filesystem::exists(record)) << "the uninstaller waited until the program ended";
  // A program that will not end keeps its files, and the installation stays whole.
  EXPECT_EQ(Differences(FilesUnder(folder), before), std::vector<std::string>{});
  EXPECT_FALSE(UninstallEntry(HKEY_CURRENT_USER).empty());
  Eventually([&] { return std::filesystem::exists(record); }, std::chrono::seconds(15));  // before it goes
}

}  // namespace
}  // namespace kwimp::testing
