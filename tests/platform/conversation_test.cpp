#include "platform/conversation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/temp_dir.h"

namespace kwimp::conversation {
namespace {

class Conversation : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1); }

  // Waits until `count` commands arrived or a second passed.
  std::vector<std::string> Received(std::size_t count) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(1), [&] { return received_.size() >= count; });
    return received_;
  }

  CommandHandler Recorder() {
    return [this](const std::string& c) {
      std::lock_guard lock(mutex_);
      received_.push_back(c);
      cv_.notify_all();
    };
  }

  kwimp::testing::TempDir dir_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> received_;
};

TEST_F(Conversation, AcceptsOnlyTheExactCommand) {
  auto service = Offer("/OPT/KWIMP/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(IsOffered("/OPT/KWIMP/KWIMP"));
  for (const char* ignored : {"infront", "INFRONT ", "INFRONT\n", "", "OTHER"})
    EXPECT_TRUE(Send("/OPT/KWIMP/KWIMP", ignored));
  EXPECT_TRUE(Send("/OPT/KWIMP/KWIMP", std::string(100000, 'x')));  // oversized: read no further
  EXPECT_TRUE(Send("/OPT/KWIMP/KWIMP", "INFRONT"));
  EXPECT_EQ(Received(1), std::vector<std::string>{"INFRONT"});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Received(2).size(), 1u);
}

TEST_F(Conversation, OneNameOneServiceAndNamesAreKeptApart) {
  auto first = Offer("/A/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Offer("/A/KWIMP", {"INFRONT"}, Recorder()), nullptr);  // never taken over
  EXPECT_FALSE(IsOffered("/B/KWIMP"));
  EXPECT_FALSE(Send("/B/KWIMP", "INFRONT"));
  first.reset();
  EXPECT_FALSE(IsOffered("/A/KWIMP"));
  EXPECT_NE(Offer("/A/KWIMP", {"INFRONT"}, Recorder()), nullptr);  // a dead socket is cleared
}

TEST_F(Conversation, RefusesAFolderOthersCanEnter) {
  const auto shared = dir_.path() / "kwimp";
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms::all);
  // The runtime folder is open to all: the service falls back to the private /tmp folder.
  auto service = Offer("/C/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(shared));
}

}  // namespace
}  // namespace kwimp::conversation
