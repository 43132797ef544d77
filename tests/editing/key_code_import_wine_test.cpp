// The IDE's Windows file names found under a Wine prefix (POSIX systems only).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_name.h"
#include "settings/process_settings.h"
#include "tests/editing/key_code_import_fixture.h"

namespace kwimp::editing {
namespace {

// The IDE's own name for its file, under a Wine prefix whose directories are spelt in capitals.
TEST_F(KeyCodeImportTest, TheDefaultNameIsFoundUnderTheWinePrefix) {
  const auto libsrc = dir.path() / "wine" / "drive_c" / "CW20" / "LIBSRC";
  std::filesystem::create_directories(libsrc);
  kwimp::testing::TempDir::Write((libsrc / "KEYCODES.CLW").string(), "F1Key EQUATE(70H)\n");
  const auto before = environment::Get("WINEPREFIX");
  environment::Set("WINEPREFIX", files::Utf8Name(dir.path() / "wine"));
  Import();
  if (before) environment::Set("WINEPREFIX", *before); else environment::Unset("WINEPREFIX");
  EXPECT_EQ(CodeOf("F1KEY"), 112);
  EXPECT_EQ(settings::Settings().keyCodeFileName, "\\cw20\\libsrc\\keycodes.clw");
  EXPECT_EQ(Pointed(), "C:\\cw20\\libsrc\\keycodes.clw");
}

}  // namespace
}  // namespace kwimp::editing
