#pragma once
// The key-code import over a store and a profile directory of its own, with a recording wait box.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editing/key_code_import.h"
#include "platform/fake/scripted_message_box.h"
#include "platform/profile.h"
#include "playback/keys/store_key_table.h"
#include "store/errors.h"
#include "tests/support/temp_dir.h"

namespace kwimp::editing {

using store::File;

using store::File;

class RecordingWait final : public KeyCodeWait {
 public:
  void Show() override { log.push_back("show"); }
  void Progress(int percent, std::string_view name) override {
    log.push_back(std::to_string(percent) + " " + std::string(name));
  }
  void Hide() override { log.push_back("hide"); }
  std::vector<std::string> log;
};

class KeyCodeImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.UseAsProfileDirectory();
    std::filesystem::create_directory(dir.path() / "data");
  }
  void PointAt(const std::string& name) { profile::Write("Options", "KeyCodeFileName", name, profile::kSettingsFile); }
  std::string Pointed() const { return profile::Read("Options", "KeyCodeFileName", "(none)", profile::kSettingsFile); }
  void Import() { ImportKeyCodes(session, wait); }
  // Imports `text` from a file of this directory.
  void ImportText(const std::string& text) {
    kwimp::testing::TempDir::Write(dir.File("keycodes.clw"), text);
    PointAt(dir.File("keycodes.clw"));
    Import();
  }
  std::optional<int> CodeOf(const std::string& name) {
    EXPECT_TRUE(session.files.Take(File::KeyStroke));
    const auto code = playback::StoreKeyTable(store).CodeOf(name);
    session.files.Give(File::KeyStroke);
    return code;
  }
  std::size_t Count() {
    EXPECT_TRUE(session.files.Take(File::KeyStroke));
    const std::size_t n = static_cast<std::size_t>(store.RecordCount(File::KeyStroke));
    session.files.Give(File::KeyStroke);
    return n;
  }

  kwimp::testing::TempDir dir;
  store::Store store{dir.path() / "data"};
  fake::ScriptedMessageBox box;
  store::Session session{store, box, [](int) {}};
  RecordingWait wait;
};

}  // namespace kwimp::editing
