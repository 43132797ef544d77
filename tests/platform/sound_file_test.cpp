#include "platform/sound_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace kwimp::sound {
namespace {

namespace fs = std::filesystem;

// A data directory (made current) and a program directory inside a build-like tree.
class SoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    fs::create_directories(program / "resources");
    fs::create_directories(tree / "resources");
    previous = fs::current_path();
    fs::current_path(data);
  }
  void TearDown() override { fs::current_path(previous); }
  static void Touch(const fs::path& p) { std::ofstream(p) << "RIFF"; }

  testing::TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path tree = dir.path() / "build";
  fs::path program = tree / "app";
  fs::path previous;
};

TEST_F(SoundFileTest, SearchOrderIsDataDirectoryThenBesideTheProgram) {
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), fs::path());
  Touch(tree / "resources" / "kwimp.wav");
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), tree / "resources" / "kwimp.wav");
  Touch(program / "resources" / "kwimp.wav");
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), program / "resources" / "kwimp.wav");
  Touch(program / "kwimp.wav");
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), program / "kwimp.wav");
  Touch(data / "kwimp.wav");
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), fs::path("kwimp.wav"));
}

TEST_F(SoundFileTest, NamesMatchWithoutRegardToCase) {
  Touch(program / "KWIMP.WAV");
  // A file system that ignores case answers with the name as asked.
  const fs::path found = FindSoundFile("kwimp.wav", program);
  EXPECT_TRUE(!found.empty() && fs::equivalent(found, program / "KWIMP.WAV")) << found;
}

TEST_F(SoundFileTest, DirectoriesAndEmptyNamesAreNotSounds) {
  fs::create_directories(data / "kwimp.wav");
  EXPECT_EQ(FindSoundFile("kwimp.wav", program), fs::path());
  EXPECT_EQ(FindSoundFile("", program), fs::path());
  EXPECT_EQ(FindSoundFile("kwimp.wav", fs::path()), fs::path());
}

TEST_F(SoundFileTest, ANameWithADirectoryIsTakenAsGiven) {
  const fs::path file = dir.path() / "elsewhere.wav";
  EXPECT_EQ(FindSoundFile(file.string(), program), fs::path());
  Touch(file);
  EXPECT_EQ(FindSoundFile(file.string(), program), file);
}

TEST(ProgramDirectory, IsWhereThisTestRuns) {
  EXPECT_TRUE(fs::exists(ProgramDirectory() / "platform_test") || fs::exists(ProgramDirectory() / "platform_test.exe"))
      << ProgramDirectory();
}

TEST_F(SoundFileTest, NonAsciiNamesAreFound) {
  Touch(program / fs::path(u8"kl\u00e4ng.wav"));
  EXPECT_FALSE(FindSoundFile("kl\xC3\xA4ng.wav", program).empty());
}

}  // namespace
}  // namespace kwimp::sound
