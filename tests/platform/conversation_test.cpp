#include "platform/conversation.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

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

  // Waits until `count` commands arrived or `limit` passed.
  std::vector<std::string> Received(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(1)) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, limit, [&] { return received_.size() >= count; });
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
  // Oversized: the service reads no further and hangs up, so the sender may see its write cut
  // off (its result is no concern here); the service must go on serving.
  Send("/OPT/KWIMP/KWIMP", std::string(100000, 'x'));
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

// A client that connects and says nothing, as a stranger's stalled probe would.
int IdleClient(const std::filesystem::path& socketFile) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketFile.c_str());
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Each connection is served on its own: a hand-over that comes after idle clients is heard
// while they still hang, not after the service has waited out each of them in turn.
TEST_F(Conversation, IdleClientsDoNotHoldUpAHandOver) {
  auto service = Offer("/IDLE/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  const auto socketFile = std::filesystem::directory_iterator(dir_.path() / "kwimp")->path();
  std::vector<int> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(IdleClient(socketFile));
    ASSERT_GE(idle.back(), 0);
  }
  EXPECT_TRUE(Send("/IDLE/KWIMP", "INFRONT"));
  EXPECT_EQ(Received(1, std::chrono::seconds(30)), std::vector<std::string>{"INFRONT"});
  for (int fd : idle) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "the service gave up on an idle client before it heard the hand-over";
  }
  for (int fd : idle) close(fd);
}

// An idle client is dropped after its second, and the service goes on serving.
TEST_F(Conversation, AnIdleClientIsDroppedAfterItsTimeout) {
  auto service = Offer("/SLOW/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  const int fd = IdleClient(std::filesystem::directory_iterator(dir_.path() / "kwimp")->path());
  ASSERT_GE(fd, 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1);
  char c;
  EXPECT_EQ(read(fd, &c, 1), 0);  // closed by the service, nothing said
  close(fd);
  EXPECT_TRUE(Send("/SLOW/KWIMP", "INFRONT"));
  EXPECT_EQ(Received(1, std::chrono::seconds(30)), std::vector<std::string>{"INFRONT"});
}

}  // namespace
}  // namespace kwimp::conversation
