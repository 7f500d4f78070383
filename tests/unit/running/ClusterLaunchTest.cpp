// Boards launched as Slurm steps: which ended srun counts as a failed
// launch, and how failed launches in a row pause and then stop the Runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/ChildProcess.h"
#include "platform/Output.h"
#include "running/ClusterLaunch.h"
#include "running/OpeningPlan.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/RunningGame.h"
#include "settings/Settings.h"

using namespace platform;
using namespace running;

namespace {

class ClusterLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvix-cluster-XXXXXX";
    dir_ = std::string(mkdtemp(pattern)) + "/";
    Output::Instance().AddLog(dir_ + "messages.log");
  }
  void TearDown() override {
    Output::Instance().RemoveLog(dir_ + "messages.log");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A game whose srun has ended with `program`'s exit status.
  void EndedWith(RunningGame& game, const std::string& program) {
    game.boardDir = dir_;
    game.pgnFile = dir_ + "g1.PGN";
    ASSERT_TRUE(game.board->StartProgram({program}, dir_, ""));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!game.board->HasEnded() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(game.board->HasEnded());
  }

  std::string Messages() const {
    std::ifstream in(dir_ + "messages.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
  settings::Settings settings_;
  OpeningPlan openings_;
  RunningContext context_{Output::Instance(), settings_, openings_};
};

TEST_F(ClusterLaunchTest, OnlyASlurmStepThatEndedInFailureBeforeItsBoardWroteAnythingFailed) {
  struct Case {
    const char* name;
    GameLauncher::Kind launcher;
    const char* program;
    bool debugFileSeen;
    const char* written;
    bool failed;
  } cases[] = {
      {"srun failed", GameLauncher::Kind::Slurm, "false", false, "", true},
      {"srun ended well", GameLauncher::Kind::Slurm, "true", false, "", false},
      {"a local board", GameLauncher::Kind::Local, "false", false, "", false},
      {"its debug file was read", GameLauncher::Kind::Slurm, "false", true, "", false},
      {"it wrote its debug file", GameLauncher::Kind::Slurm, "false", false, RunningGame::kDebugFile, false},
      {"it wrote the game file", GameLauncher::Kind::Slurm, "false", false, "g1.PGN", false},
  };
  for (const Case& c : cases) {
    RunningGame game;
    game.launcher = c.launcher;
    game.debugFileSeen = c.debugFileSeen;
    EndedWith(game, c.program);
    const std::string written = *c.written != '\0' ? dir_ + c.written : "";
    if (!written.empty()) std::ofstream(written) << "[Event \"?\"]\n";
    EXPECT_EQ(ClusterLaunch::Failed(game), c.failed) << c.name;
    if (!written.empty()) std::filesystem::remove(written);
  }
  // An srun still running has not failed (yet).
  RunningGame running;
  running.launcher = GameLauncher::Kind::Slurm;
  running.boardDir = dir_;
  ASSERT_TRUE(running.board->Start("cat", dir_, true));
  EXPECT_FALSE(ClusterLaunch::Failed(running));
  running.board->EndAll();
}

TEST_F(ClusterLaunchTest, FailuresInARowPauseLongerEachTimeUntilTheRunnerIsToStop) {
  ClusterLaunch cluster(context_);
  RunningGame game;
  game.number = 7;
  game.boardDir = dir_;
  std::ofstream(dir_ + GameLauncher::kErrorFile) << "\n  srun: error: Unable to allocate resources\nmore\n";
  const int64_t first = context_.Scaled(RunnerTiming::kLaunchRetry);
  uint64_t pass = 0;
  for (int i = 0; i < ClusterLaunch::kFailureLimit - 1; ++i)
    EXPECT_EQ(cluster.AfterFailure(game, 1000, ++pass, true), 1000 + (first << i)) << i;
  EXPECT_EQ(cluster.AfterFailure(game, 1000, ++pass, true), std::nullopt);
  EXPECT_NE(Messages().find("Game 7 not started (it stays spooled); 8 launcher failures in a row: "
                            "srun: error: Unable to allocate resources\n"),
            std::string::npos)
      << Messages();
  // The count starts afresh after the stop, and once a board has answered.
  EXPECT_EQ(cluster.AfterFailure(game, 0, ++pass, true), first);
  EXPECT_EQ(cluster.AfterFailure(game, 0, ++pass, true), 2 * first);
  cluster.BoardAnswered();
  EXPECT_EQ(cluster.AfterFailure(game, 0, ++pass, true), first);
  // Without a word from srun its exit status says why.
  std::filesystem::remove(dir_ + GameLauncher::kErrorFile);
  cluster.AfterFailure(game, 0, ++pass, true);
  EXPECT_NE(Messages().find(": srun ended with status -1\n"), std::string::npos) << Messages();
}

// Games failing together (a controller away) are one failure: the limit is
// reached after as many passes, whatever the number of games; and once the
// Runner is stopped no next try is promised.
TEST_F(ClusterLaunchTest, FailuresOfOnePassCountOnceAndAStoppedRunnerPromisesNoNextTry) {
  ClusterLaunch cluster(context_);
  RunningGame one;
  one.number = 1;
  one.boardDir = dir_;
  RunningGame two;
  two.number = 2;
  two.boardDir = dir_;
  const int64_t first = context_.Scaled(RunnerTiming::kLaunchRetry);
  uint64_t pass = 10;
  for (int i = 0; i < ClusterLaunch::kFailureLimit - 1; ++i) {
    ++pass;
    EXPECT_EQ(cluster.AfterFailure(one, 0, pass, true), first << i) << i;
    EXPECT_EQ(cluster.AfterFailure(two, 50, pass, true), first << i) << i;
  }
  ++pass;
  EXPECT_EQ(cluster.AfterFailure(one, 0, pass, true), std::nullopt);
  EXPECT_EQ(cluster.AfterFailure(two, 0, pass, true), std::nullopt);
  // A failure seen after the stop (a later pass) promises nothing either.
  EXPECT_EQ(cluster.AfterFailure(two, 0, pass + 1, false), std::nullopt);
  const std::string messages = Messages();
  EXPECT_NE(messages.find("Game 1 not started (it stays spooled); 8 launcher failures in a row"), std::string::npos)
      << messages;
  const size_t stop = messages.find("launcher failures in a row");
  EXPECT_EQ(messages.find("next try", stop), std::string::npos) << messages;
  EXPECT_NE(messages.find("Game 2 not started (it stays spooled): srun ended with status -1", stop), std::string::npos)
      << messages;
}

// A step's game time starts when its board does: time in the queue is not
// game time. KeepEngine, which a step cannot honour, is said once.
TEST_F(ClusterLaunchTest, AStepsClockStartsWithItsBoardAndKeepEngineIsSaidToBeIgnoredOnce) {
  settings_.Launcher = "slurm";
  ClusterLaunch cluster(context_);
  RunningGame local;
  local.allowedMs = 5000;
  EXPECT_EQ(ClusterLaunch::Deadline(local, 100), 5100);
  ClusterLaunch::BoardStarted(local, 700);
  EXPECT_FALSE(ClusterLaunch::Queued(local));
  for (int number : {1, 2}) {
    RunningGame step;
    step.number = number;
    step.boardDir = dir_;
    step.allowedMs = 5000;
    cluster.Prepare(step, "T", [](const RunningGame&) { return std::string("/usr/bin/board /reuse /fcp=x"); });
    ASSERT_EQ(step.launcher, GameLauncher::Kind::Slurm);
    step.startedAt = 100;
    step.deadline = ClusterLaunch::Deadline(step, 100);
    EXPECT_EQ(step.deadline, INT64_MAX);
    EXPECT_TRUE(ClusterLaunch::Queued(step));
    ClusterLaunch::BoardStarted(step, 700);
    step.debugFileSeen = true;
    EXPECT_FALSE(ClusterLaunch::Queued(step));
    EXPECT_EQ(step.startedAt, 700);
    EXPECT_EQ(step.deadline, 5700);
    // Later looks at the debug file leave the clock alone.
    ClusterLaunch::BoardStarted(step, 900);
    EXPECT_EQ(step.deadline, 5700);
  }
  const std::string messages = Messages();
  const std::string note = "KeepEngine is ignored with Launcher slurm";
  ASSERT_NE(messages.find(note), std::string::npos) << messages;
  EXPECT_EQ(messages.find(note, messages.find(note) + 1), std::string::npos) << messages;
  settings_.Launcher = "local";
}

TEST_F(ClusterLaunchTest, SrunMissingIsSaidSo) {
  ClusterLaunch cluster(context_);
  RunningGame game;
  game.number = 3;
  game.launcher = GameLauncher::Kind::Slurm;
  EndedWith(game, "quorvix-no-such-srun");
  ASSERT_EQ(game.board->ExitStatus(), 127);
  cluster.AfterFailure(game, 0, 1, true);
  EXPECT_NE(Messages().find("Game 3 not started (it stays spooled), next try in 2.0 s: srun not found on PATH\n"),
            std::string::npos)
      << Messages();
}

// The job of a step whose srun has ended is looked up by its name; one still
// holding its node (srun could not tell the controller) is cancelled by id,
// once said, and looked at until it is gone. A listing that fails (the
// controller away) is asked again.
TEST_F(ClusterLaunchTest, JobsLeftHoldingNodesAfterTheirStepAreCancelled) {
  const std::string listing = dir_ + "listing.txt";
  const std::string cancels = dir_ + "scancel.log";
  setenv("FAKE_SQUEUE_LISTING", listing.c_str(), 1);
  setenv("FAKE_SCANCEL_LOG", cancels.c_str(), 1);
  ClusterLaunch cluster(context_);
  RunningGame one;
  one.number = 1;
  one.launcher = GameLauncher::Kind::Slurm;
  one.jobName = "quorvix-T-g1-hx-p1";
  EndedWith(one, "true");
  RunningGame two;
  two.number = 2;
  two.launcher = GameLauncher::Kind::Slurm;
  two.jobName = "quorvix-T-g2-hx-p1";
  EndedWith(two, "true");
  int64_t clock = 1000;
  // One look to its end: until no squeue is running.
  const auto look = [&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int64_t next = cluster.CheckJobs(clock);
    while (next == clock + 100 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      next = cluster.CheckJobs(clock);
    }
    return next;
  };
  const int64_t pause = context_.Scaled(RunnerTiming::kLaunchRetry);
  cluster.StepEnded(one);
  cluster.StepEnded(two);
  // No answer: both stay looked after.
  EXPECT_EQ(look(), clock + pause);
  // Game 1's job still runs; game 2's completes; another run's job of the
  // same tourney is not ours.
  std::ofstream(listing) << "41 R quorvix-T-g1-hx-p1\n42 CG quorvix-T-g2-hx-p1\n43 R quorvix-T-g1-hx-p2\n";
  clock += 10000;
  EXPECT_EQ(look(), clock + pause);
  clock += 10000;
  EXPECT_EQ(look(), clock + pause);
  std::ofstream(listing, std::ios::trunc) << "";
  clock += 10000;
  EXPECT_EQ(look(), INT64_MAX);
  unsetenv("FAKE_SQUEUE_LISTING");
  unsetenv("FAKE_SCANCEL_LOG");
  // The scancels are not waited for by the looks: the two calls are.
  std::string calls;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::count(calls.begin(), calls.end(), '\n') < 2 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream log(cancels);
    calls.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(calls, "--quiet 41\n--quiet 41\n");
  const std::string messages = Messages();
  EXPECT_NE(messages.find("Game 1: its step has ended but job 41 still held its node; it is cancelled.\n"),
            std::string::npos)
      << messages;
  EXPECT_EQ(messages.find("Game 2:"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("job 41 still held", messages.find("job 41 still held") + 1), std::string::npos);
}

}  // namespace
