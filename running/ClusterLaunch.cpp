#include "running/ClusterLaunch.h"

#include <algorithm>

#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/RunningGame.h"
#include "settings/Settings.h"

using namespace platform;

namespace running {

namespace {

int64_t Now() { return static_cast<int64_t>(Clock::SteadySeconds() * 1000.0); }

}  // namespace

void ClusterLaunch::Prepare(RunningGame& game, const std::string& tourneyName, const BoardLine& boardLine) const {
  std::string launcher;
  std::string slurmArgs;
  {
    const auto settingsLock = context_.settings.Lock();
    launcher = context_.settings.Launcher;
    slurmArgs = context_.settings.SlurmArgs;
  }
  game.launcher = GameLauncher::KindOf(launcher);
  if (game.launcher == GameLauncher::Kind::Local) return;
  game.jobName = GameLauncher::JobName(tourneyName, game.number);
  game.launchWords = GameLauncher::SlurmWords(slurmArgs, game.jobName, game.boardDir, boardLine(game));
  // srun appends its messages; only this start's may tell why it failed.
  Files::Remove(game.InBoardDir(GameLauncher::kErrorFile));
}

bool ClusterLaunch::Failed(const RunningGame& game) {
  if (game.launcher != GameLauncher::Kind::Slurm || game.debugFileSeen) return false;
  if (!game.BoardHasEnded() || game.board->ExitStatus() == 0) return false;
  // Anything the board wrote makes it a game that was played (or died).
  return !Files::Exists(game.InBoardDir(RunningGame::kDebugFile)) && !Files::Exists(game.GameFile());
}

std::optional<int64_t> ClusterLaunch::AfterFailure(const RunningGame& game, int64_t now) {
  const std::string why = GameLauncher::FirstErrorLine(
      game.InBoardDir(GameLauncher::kErrorFile), "srun ended with status " + std::to_string(game.board->ExitStatus()));
  ++failures_;
  if (failures_ >= kFailureLimit) {
    context_.output.Print("Game %d not started (it stays spooled); %d launcher failures in a row: %s\n", game.number,
                          failures_, why.c_str());
    failures_ = 0;
    return std::nullopt;
  }
  const int64_t pause = context_.Scaled(RunnerTiming::kLaunchRetry) << (failures_ - 1);
  context_.output.Print("Game %d not started (it stays spooled), next try in %.1f s: %s\n", game.number,
                        static_cast<double>(pause) / 1000.0, why.c_str());
  return now + pause;
}

void ClusterLaunch::CancelSteps(const std::vector<std::unique_ptr<RunningGame>>& games) const {
  std::vector<RunningGame*> ending;
  size_t inFlight = 0;
  for (const auto& game : games) {
    if (game->launcher != GameLauncher::Kind::Slurm || game->BoardHasEnded()) continue;
    ending.push_back(game.get());
    if (game->stage != RunningGame::Stage::Closing) ++inFlight;
  }
  if (ending.empty()) return;
  if (inFlight > 0)
    context_.output.Print("%zu game%s still playing on the cluster; cancelling %s.\n", inFlight,
                          inFlight == 1 ? " is" : "s are", inFlight == 1 ? "it" : "them");
  std::vector<std::unique_ptr<ChildProcess>> scancels;
  for (RunningGame* game : ending)
    if (auto scancel = GameLauncher::Cancel(*game->board, game->jobName)) scancels.push_back(std::move(scancel));
  // srun ends once its step is gone; a bounded wait, so that quitting
  // cannot hang on a controller that does not answer.
  const int64_t deadline = Now() + 15000;
  const auto allEnded = [&] {
    return std::all_of(ending.begin(), ending.end(), [](RunningGame* game) { return game->BoardHasEnded(); }) &&
           std::all_of(scancels.begin(), scancels.end(), [](const auto& scancel) { return scancel->HasEnded(); });
  };
  while (!allEnded() && Now() < deadline) Clock::SleepMilliseconds(50);
  for (RunningGame* game : ending) {
    if (!game->BoardHasEnded())
      context_.output.Print("Game %d: srun has not ended; its step may still be running (job %s).\n", game->number,
                            game->jobName.c_str());
    if (game->stage == RunningGame::Stage::Closing) continue;
    for (const char* name : {RunningGame::kRunFile, RunningGame::kDebugFile, GameLauncher::kErrorFile})
      Files::Remove(game->InBoardDir(name));
  }
}

}  // namespace running
