#include "platform/conversation.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/support/other_user.h"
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
    EXPECT_EQ(Send("/OPT/KWIMP/KWIMP", ignored), Delivery::kNotAcknowledged) << ignored;
  // Oversized: the service reads no further and hangs up, so the sender may see its write cut
  // off (its result is no concern here); the service must go on serving.
  Send("/OPT/KWIMP/KWIMP", std::string(100000, 'x'));
  EXPECT_EQ(Send("/OPT/KWIMP/KWIMP", "INFRONT"), Delivery::kAcknowledged);
  EXPECT_EQ(Received(1), std::vector<std::string>{"INFRONT"});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Received(2).size(), 1u);
}

TEST_F(Conversation, OneNameOneServiceAndNamesAreKeptApart) {
  auto first = Offer("/A/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Offer("/A/KWIMP", {"INFRONT"}, Recorder()), nullptr);  // never taken over
  EXPECT_FALSE(IsOffered("/B/KWIMP"));
  EXPECT_EQ(Send("/B/KWIMP", "INFRONT"), Delivery::kNoService);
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

// The one socket in the service folder (beside it lies the file that holds the name's claim).
std::filesystem::path SocketIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_socket()) return entry.path();
  return {};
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
  const auto socketFile = SocketIn(dir_.path() / "kwimp");
  std::vector<int> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(IdleClient(socketFile));
    ASSERT_GE(idle.back(), 0);
  }
  EXPECT_EQ(Send("/IDLE/KWIMP", "INFRONT"), Delivery::kAcknowledged);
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
  const int fd = IdleClient(SocketIn(dir_.path() / "kwimp"));
  ASSERT_GE(fd, 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1);
  char c;
  EXPECT_EQ(read(fd, &c, 1), 0);  // closed by the service, nothing said
  close(fd);
  EXPECT_EQ(Send("/SLOW/KWIMP", "INFRONT"), Delivery::kAcknowledged);
  EXPECT_EQ(Received(1, std::chrono::seconds(30)), std::vector<std::string>{"INFRONT"});
}

// Offers that race for one name: exactly one wins, and the winner's socket is the one that
// answers.
TEST_F(Conversation, OfOffersAtTheSameInstantOneWins) {
  constexpr int kRacers = 8;
  for (int round = 0; round < 10; ++round) {
    std::vector<std::unique_ptr<Service>> services(kRacers);
    std::atomic<int> ready{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i)
      racers.emplace_back([&, i] {
        ++ready;
        while (ready < kRacers) std::this_thread::yield();
        services[i] = Offer("/RACE/KWIMP", {"INFRONT"}, Recorder());
      });
    for (auto& t : racers) t.join();
    const auto winners = std::count_if(services.begin(), services.end(), [](const auto& s) { return s != nullptr; });
    ASSERT_EQ(winners, 1) << "round " << round;
  }
}

// More idle callers than the service hears at once: the hand-over that comes after them is
// still heard.
TEST_F(Conversation, ManyIdleCallersDoNotTurnAHandOverAway) {
  auto service = Offer("/CROWD/KWIMP", {"INFRONT"}, Recorder());
  ASSERT_NE(service, nullptr);
  const auto socketFile = SocketIn(dir_.path() / "kwimp");
  for (int crowd : {64, 65, 100}) {
    std::vector<int> idle;
    for (int i = 0; i < crowd; ++i) {
      idle.push_back(IdleClient(socketFile));
      ASSERT_GE(idle.back(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all of them taken in first
    {
      std::lock_guard lock(mutex_);
      received_.clear();
    }
    EXPECT_EQ(Send("/CROWD/KWIMP", "INFRONT"), Delivery::kAcknowledged) << crowd << " idle callers";
    EXPECT_EQ(Received(1), std::vector<std::string>{"INFRONT"}) << crowd << " idle callers";
    for (int fd : idle) close(fd);
  }
}

// Without a runtime folder the service lives in the temporary folder's "kwimp-UID", but only if
// that is this user's own private folder: one that a stranger made first, a link, or one that
// others may enter is passed over with a word on standard error for a folder in the user's home.
struct FallbackCase {
  const char* what;
  std::function<void(const std::filesystem::path& folder, uid_t uid)> make;
  bool passedOver;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.what; }

class FallbackFolder : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackFolder, TheServiceWorksInAFolderOnlyTheUserControls) {
  if (!kwimp::testing::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  kwimp::testing::TempDir dir;
  const uid_t uid = kwimp::testing::UnusedUserId();
  const std::filesystem::path folder = "/tmp/kwimp-" + std::to_string(uid);
  std::filesystem::remove_all(folder);
  GetParam().make(folder, uid);
  const auto home = dir.path() / "home";
  std::filesystem::create_directory(home);
  ASSERT_EQ(chown(home.c_str(), uid, uid), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string err = dir.File("err");
  const int code = kwimp::testing::RunAsUser(uid, err, [&] {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("TMPDIR");
    setenv("HOME", home.c_str(), 1);
    std::atomic<bool> heard{false};
    auto service = Offer("/FALLBACK/KWIMP", {"INFRONT"}, [&](const std::string&) { heard = true; });
    if (!service) return 1;
    if (Send("/FALLBACK/KWIMP", "INFRONT") != Delivery::kAcknowledged) return 2;
    for (int i = 0; i < 200 && !heard; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return heard ? 0 : 3;
  });
  const std::string said = kwimp::testing::TempDir::Read(err);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  EXPECT_EQ(code, 0) << GetParam().what << "; standard error: " << said;
  if (GetParam().passedOver)
    EXPECT_NE(said.find(folder.string()), std::string::npos) << GetParam().what << ": " << said;
  else
    EXPECT_EQ(said, "") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallbackFolder,
    ::testing::Values(
        FallbackCase{"no folder yet", [](const std::filesystem::path&, uid_t) {}, false},
        FallbackCase{"made first by another user",
                     [](const std::filesystem::path& folder, uid_t) {
                       std::filesystem::create_directory(folder);
                       chmod(folder.c_str(), 0700);
                       (void)!chown(folder.c_str(), kwimp::testing::kUnprivilegedId, kwimp::testing::kUnprivilegedId);
                     },
                     true},
        FallbackCase{"a link to the user's own folder",
                     [](const std::filesystem::path& folder, uid_t uid) {
                       const std::filesystem::path target = folder.string() + "-target";
                       std::filesystem::create_directory(target);
                       chmod(target.c_str(), 0700);
                       (void)!chown(target.c_str(), uid, uid);
                       std::filesystem::create_directory_symlink(target, folder);
                     },
                     true},
        FallbackCase{"the user's own but open to others",
                     [](const std::filesystem::path& folder, uid_t uid) {
                       std::filesystem::create_directory(folder);
                       chmod(folder.c_str(), 0755);
                       (void)!chown(folder.c_str(), uid, uid);
                     },
                     true}));

}  // namespace
}  // namespace kwimp::conversation
