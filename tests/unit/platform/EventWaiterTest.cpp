// The Runner's sleep ends when something happens, not when a step is over:
// a board that ends, a file written in a watched directory, or a Notify.
// Each wait below would last ten seconds if its wake-up were missed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ChildProcess.h"
#include "platform/EventWaiter.h"

using namespace platform;

namespace {

// The checks allow half of this, 5000 ms: a wake-up after some 50 ms passes with room for a slow
// machine, and a wait that runs out fails.
constexpr int64_t kLongWaitMs = 10000;

// The clock starts before the thread does, so the time includes the action's own delay, and stops
// before the join, so what the action still does after waking the waiter is left out.
template <typename Action>
std::chrono::steady_clock::duration TimeOfWait(EventWaiter& waiter, const std::vector<int>& fds, Action action) {
  const auto begin = std::chrono::steady_clock::now();
  std::thread actor(action);
  waiter.Wait(kLongWaitMs, fds);
  const auto took = std::chrono::steady_clock::now() - begin;
  // A std::thread destroyed while still joinable ends the program.
  actor.join();
  return took;
}

class EventWaiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvix-waiter-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(EventWaiterTest, WakesForAFileWrittenInAWatchedDirectoryAndForNotify) {
  EventWaiter waiter;
  waiter.WatchDirectories({dir_ + "/"});
  const auto written = TimeOfWait(waiter, {}, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(dir_ + "/winboard.debug") << "a line\n";
  });
  EXPECT_LT(written, std::chrono::milliseconds(kLongWaitMs / 2));

  const auto notified = TimeOfWait(waiter, {}, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    waiter.Notify();
  });
  EXPECT_LT(notified, std::chrono::milliseconds(kLongWaitMs / 2));
}

TEST_F(EventWaiterTest, WakesWhenAChildEndsAndTheChildRanInItsDirectory) {
  ChildProcess child;
  // The pause keeps the child alive while the wait begins, and the relative name puts the file in
  // dir_ only if the child ran there.
  ASSERT_TRUE(child.Start("sleep 0.1; pwd > where.txt", dir_));
  EventWaiter waiter;
  if (child.ExitDescriptor() < 0) GTEST_SKIP() << "no process descriptors on this system";
  const auto took = TimeOfWait(waiter, {child.ExitDescriptor()}, [] {});
  EXPECT_LT(took, std::chrono::milliseconds(kLongWaitMs / 2));
  EXPECT_TRUE(child.HasEnded());
  std::ifstream where(dir_ + "/where.txt");
  std::string line;
  std::getline(where, line);
  // Both sides are resolved because /tmp may be a symbolic link, which pwd may print either way.
  EXPECT_EQ(std::filesystem::canonical(line), std::filesystem::canonical(dir_));
}

}  // namespace
