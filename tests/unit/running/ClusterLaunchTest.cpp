// Boards launched as Slurm steps: which ended srun counts as a failed
// launch, and how failed launches in a row pause and then stop the Runner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  for (int i = 0; i < ClusterLaunch::kFailureLimit - 1; ++i)
    EXPECT_EQ(cluster.AfterFailure(game, 1000), 1000 + (first << i)) << i;
  EXPECT_EQ(cluster.AfterFailure(game, 1000), std::nullopt);
  EXPECT_NE(Messages().find("Game 7 not started (it stays spooled); 5 launcher failures in a row: "
                            "srun: error: Unable to allocate resources\n"),
            std::string::npos)
      << Messages();
  // The count starts afresh after the stop, and once a board has answered.
  EXPECT_EQ(cluster.AfterFailure(game, 0), first);
  EXPECT_EQ(cluster.AfterFailure(game, 0), 2 * first);
  cluster.BoardAnswered();
  EXPECT_EQ(cluster.AfterFailure(game, 0), first);
  // Without a word from srun its exit status says why.
  std::filesystem::remove(dir_ + GameLauncher::kErrorFile);
  cluster.AfterFailure(game, 0);
  EXPECT_NE(Messages().find(": srun ended with status -1\n"), std::string::npos) << Messages();
}

}  // namespace
