/*
 * Launches boards through srun and follows what becomes of them. Prepare gives a game its job name
 * and srun words before the start; afterwards debugFileSeen and the child's exit status tell a
 * queued step from a failed launch. AfterFailure turns failures into a doubling pause, while
 * StepEnded puts the jobs of ended steps on ended_, which CheckJobs works off with one squeue at a
 * time. Callers hand in the time in milliseconds, except to CancelSteps, which reads the clock
 * itself and blocks.
 */
#include "running/ClusterLaunch.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "running/KeptBoards.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/RunningGame.h"
#include "settings/Settings.h"

using namespace platform;

namespace running {

namespace {

// Steady milliseconds, so that setting the system time moves no deadline. CancelSteps hands them
// to CheckJobs, which compares them with queryAt_, so the `now` of other callers must come from
// the same clock.
int64_t Now() { return static_cast<int64_t>(Clock::SteadySeconds() * 1000.0); }

// Adding to it would overflow; it is only to be compared or passed on.
constexpr int64_t kNever = INT64_MAX;
// How often a running squeue is looked at.
constexpr int64_t kQueuePoll = 100;
// Beside the board's files; squeue's listing of the jobs looked after.
constexpr const char* kQueueFile = "quorvix.queue";

}  // namespace

// The tag is taken once, so that the job names of all games prepared here share it.
ClusterLaunch::ClusterLaunch(const RunningContext& context) : context_(context), runTag_(GameLauncher::RunTag()) {}

// Defined here because the header only declares ChildProcess, and the unique_ptr members need the
// whole type to delete one.
ClusterLaunch::~ClusterLaunch() = default;

void ClusterLaunch::Prepare(RunningGame& game, const std::string& tourneyName, const BoardLine& boardLine) const {
  std::string launcher;
  std::string slurmArgs;
  {
    // Both settings are copied under one lock, so that they belong together, and the lock is
    // released before anything else is called.
    const auto settingsLock = context_.settings.Lock();
    launcher = context_.settings.Launcher;
    slurmArgs = context_.settings.SlurmArgs;
  }
  // Kept in the game: the later steps ask the game, not the settings, so changing Launcher during
  // play does not change how a started game is treated.
  game.launcher = GameLauncher::KindOf(launcher);
  if (game.launcher == GameLauncher::Kind::Local) return;
  // ReadQueue finds the step's jobs in squeue's listing by this name, so it must be the one srun
  // was given.
  game.jobName = GameLauncher::JobName(tourneyName, game.number, runTag_);
  const std::string line = boardLine(game);
  game.launchWords = GameLauncher::SlurmWords(slurmArgs, game.jobName, game.boardDir, line);
  const auto words = Process::PlainWords(line);
  if (!keepEngineNoted_ && words && KeptBoards::KeepsEngine(*words)) {
    context_.output.Print(
        "KeepEngine is ignored with Launcher slurm: every game's board is a job step of its own and ends with "
        "its game.\n");
    keepEngineNoted_ = true;
  }
  // srun appends its messages; only this start's may tell why it failed.
  Files::Remove(game.InBoardDir(GameLauncher::kErrorFile));
}

bool ClusterLaunch::ArgsUsable() const {
  std::string launcher;
  std::string slurmArgs;
  {
    const auto settingsLock = context_.settings.Lock();
    launcher = context_.settings.Launcher;
    slurmArgs = context_.settings.SlurmArgs;
  }
  if (GameLauncher::KindOf(launcher) == GameLauncher::Kind::Local) return true;
  const std::optional<std::string> refusal = GameLauncher::RefusedSlurmArgs(slurmArgs);
  if (!refusal) return true;
  context_.output.Print("No game is started: %s\n", refusal->c_str());
  return false;
}

int64_t ClusterLaunch::Deadline(const RunningGame& game, int64_t now) {
  return game.launcher == GameLauncher::Kind::Slurm ? kNever : now + game.allowedMs;
}

void ClusterLaunch::BoardStarted(RunningGame& game, int64_t now) {
  // Once debugFileSeen is set the clock is left alone; a second call would otherwise give the game
  // its whole time again.
  if (game.launcher != GameLauncher::Kind::Slurm || game.debugFileSeen) return;
  game.startedAt = now;
  game.deadline = now + game.allowedMs;
}

bool ClusterLaunch::Queued(const RunningGame& game) {
  return game.launcher == GameLauncher::Kind::Slurm && !game.debugFileSeen;
}

bool ClusterLaunch::Failed(const RunningGame& game) {
  if (game.launcher != GameLauncher::Kind::Slurm || game.debugFileSeen) return false;
  // ExitStatus means something only once the board has ended, hence the order. Status 0 is no
  // launch failure, even when no file was written.
  if (!game.BoardHasEnded() || game.board->ExitStatus() == 0) return false;
  // Anything the board wrote makes it a game that was played (or died).
  return !Files::Exists(game.InBoardDir(RunningGame::kDebugFile)) && !Files::Exists(game.GameFile());
}

// Uses the exit status of game.board, so the game must still hold its ended child. The first
// failure of a pass sets the count, the limit flag and the retry time; later ones in that pass
// only reuse them, so all its games are tried again together.
std::optional<int64_t> ClusterLaunch::AfterFailure(const RunningGame& game, int64_t now, uint64_t pass, bool running) {
  // Without srun the child cannot start it and ends with 127 unheard.
  const int status = game.board->ExitStatus();
  const std::string why = GameLauncher::FirstErrorLine(
      game.InBoardDir(GameLauncher::kErrorFile),
      status == 127 ? std::string("srun not found on PATH") : "srun ended with status " + std::to_string(status));
  // Games that fail together (a controller away) are one failure.
  const bool firstInPass = pass != failedPass_;
  if (firstInPass) {
    failedPass_ = pass;
    ++failures_;
    limitReachedInPass_ = failures_ >= kFailureLimit;
    // The first failure waits one kLaunchRetry, the second two, the third four. The seventh waits
    // 64, the longest, as the eighth reaches kFailureLimit and gets no retry.
    passRetryAt_ = now + (context_.Scaled(RunnerTiming::kLaunchRetry) << (failures_ - 1));
  }
  if (!running || limitReachedInPass_) {
    if (firstInPass && running) {
      context_.output.Print("Game %d not started (it stays spooled); %d launcher failures in a row: %s\n", game.number,
                            failures_, why.c_str());
      // limitReachedInPass_ stays set, so further failures of this pass still get no next try
      // although the count is back at 0.
      failures_ = 0;
    } else {
      context_.output.Print("Game %d not started (it stays spooled): %s\n", game.number, why.c_str());
    }
    return std::nullopt;
  }
  context_.output.Print("Game %d not started (it stays spooled), next try in %.1f s: %s\n", game.number,
                        static_cast<double>(passRetryAt_ - now) / 1000.0, why.c_str());
  return passRetryAt_;
}

void ClusterLaunch::StepEnded(const RunningGame& game) {
  // A launch that failed left no job behind (srun ended by itself).
  if (game.launcher != GameLauncher::Kind::Slurm || game.jobName.empty() || Failed(game)) return;
  ended_.push_back({game.number, game.jobName, false});
  // The listing goes beside the first ended step's board and keeps that path until ended_ is
  // empty, since a running squeue may be writing there.
  if (queryFile_.empty()) queryFile_ = game.InBoardDir(kQueueFile);
}

// Called once query_ has ended. Only the first asked_ entries were part of the question: with
// three steps and asked_ 2, a first step without a job is dropped, a second one still holding
// nodes is cancelled and kept, and the third is kept unjudged because it ended after squeue was
// started.
void ClusterLaunch::ReadQueue(int64_t now) {
  std::string listing;
  {
    std::ifstream file(queryFile_, std::ios::binary);
    listing.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  Files::Remove(queryFile_);
  const bool answered = query_->ExitStatus() == 0;
  query_.reset();
  // Without an answer (the controller away) every job is looked at again.
  if (answered) {
    const std::vector<GameLauncher::QueuedJob> jobs = GameLauncher::QueuedJobs(listing);
    std::vector<EndedStep> left;
    for (size_t i = 0; i < ended_.size(); ++i) {
      EndedStep& step = ended_[i];
      std::vector<std::string> held;
      for (const auto& job : jobs)
        if (job.name == step.jobName && GameLauncher::HoldsNodes(job)) held.push_back(job.id);
      // Pushed before the cancelling below, so that left.back() there is this very step.
      if (i >= asked_ || !held.empty()) left.push_back(step);
      if (i >= asked_ || held.empty()) continue;
      // Its srun is gone, so nothing else ends the job; seen again until it is.
      std::vector<std::string> words{"scancel", "--quiet"};
      words.insert(words.end(), held.begin(), held.end());
      auto scancel = std::make_unique<ChildProcess>();
      if (scancel->StartProgram(words, "", "")) scancels_.push_back(std::move(scancel));
      // scancel is sent again at every look that finds the job, but the message is printed once
      // per step.
      if (!left.back().cancelled)
        context_.output.Print("Game %d: its step has ended but job %s still held its node; it is cancelled.\n",
                              step.number, held.front().c_str());
      left.back().cancelled = true;
    }
    ended_ = std::move(left);
  }
  asked_ = 0;
  queryAt_ = ended_.empty() ? 0 : now + context_.Scaled(RunnerTiming::kLaunchRetry);
  if (ended_.empty()) queryFile_.clear();
}

int64_t ClusterLaunch::CheckJobs(int64_t now) {
  // The scancels started by ReadQueue are not waited for; those that have ended are let go at the
  // next call.
  scancels_.erase(std::remove_if(scancels_.begin(), scancels_.end(), [](const auto& p) { return p->HasEnded(); }),
                  scancels_.end());
  if (query_) {
    if (!query_->HasEnded()) return now + kQueuePoll;
    ReadQueue(now);
  }
  if (ended_.empty()) return kNever;
  // queryAt_ is 0 while nothing is looked after, so the first ended step is asked about at once;
  // later looks keep their pause.
  if (now < queryAt_) return queryAt_;
  std::vector<std::string> names;
  for (const EndedStep& step : ended_) names.push_back(step.jobName);
  Files::Remove(queryFile_);
  query_ = std::make_unique<ChildProcess>();
  if (!query_->StartProgram(GameLauncher::QueueWords(names), "", queryFile_)) {
    query_.reset();
    queryAt_ = now + context_.Scaled(RunnerTiming::kLaunchRetry);
    return queryAt_;
  }
  // New steps are only appended while squeue runs, so this count still marks the ones it was asked
  // about.
  asked_ = ended_.size();
  return now + kQueuePoll;
}

void ClusterLaunch::CancelSteps(const std::vector<std::unique_ptr<RunningGame>>& games) {
  std::vector<RunningGame*> ending;
  size_t inFlight = 0;
  for (const auto& game : games) {
    if (game->launcher != GameLauncher::Kind::Slurm || game->BoardHasEnded()) continue;
    ending.push_back(game.get());
    if (game->stage != RunningGame::Stage::Closing) ++inFlight;
  }
  // One limit of 15 seconds covers both waits, for srun and for the jobs; what the first uses up
  // is missing from the second.
  const int64_t deadline = Now() + 15000;
  if (!ending.empty()) {
    if (inFlight > 0)
      context_.output.Print("%zu game%s still playing on the cluster; cancelling %s.\n", inFlight,
                            inFlight == 1 ? " is" : "s are", inFlight == 1 ? "it" : "them");
    std::vector<std::unique_ptr<ChildProcess>> scancels;
    // A step whose game is scored ends by itself; cancelling it would
    // record a played game as cancelled. Only a step that outlasts the wait
    // below is cancelled after all.
    for (RunningGame* game : ending)
      if (game->stage != RunningGame::Stage::Closing)
        if (auto scancel = GameLauncher::Cancel(*game->board, game->jobName)) scancels.push_back(std::move(scancel));
    // srun ends once its step is gone; a bounded wait, so that quitting
    // cannot hang on a controller that does not answer.
    const auto allEnded = [&] {
      return std::all_of(ending.begin(), ending.end(), [](RunningGame* game) { return game->BoardHasEnded(); }) &&
             std::all_of(scancels.begin(), scancels.end(), [](const auto& scancel) { return scancel->HasEnded(); });
    };
    // Games in stage Closing get 5 of those seconds to end by themselves before they are cancelled
    // too, once.
    const int64_t closedBy = Now() + 5000;
    bool closingCancelled = false;
    while (!allEnded() && Now() < deadline) {
      if (!closingCancelled && Now() >= closedBy) {
        for (RunningGame* game : ending)
          if (game->stage == RunningGame::Stage::Closing)
            if (auto scancel = GameLauncher::Cancel(*game->board, game->jobName))
              scancels.push_back(std::move(scancel));
        closingCancelled = true;
      }
      Clock::SleepMilliseconds(50);
    }
    // StepEnded must come before the files are removed: Failed looks for the debug file, and
    // without it a step whose board had started could pass for a failed launch and its job would
    // not be looked after.
    for (RunningGame* game : ending) {
      if (!game->BoardHasEnded())
        context_.output.Print("Game %d: srun has not ended; its step may still be running (job %s).\n", game->number,
                              game->jobName.c_str());
      else
        StepEnded(*game);
      if (game->stage == RunningGame::Stage::Closing) continue;
      for (const char* name : {RunningGame::kRunFile, RunningGame::kDebugFile, GameLauncher::kErrorFile})
        Files::Remove(game->InBoardDir(name));
    }
  }
  // The jobs of the steps that ended are seen gone before the program goes.
  while (Now() < deadline) {
    const int64_t next = CheckJobs(Now());
    if (next == kNever) return;
    // The next look may be far off, so no sleep is longer than 200 ms and the deadline is noticed
    // in time; at least 10 ms keeps a time already past from spinning.
    Clock::SleepMilliseconds(std::clamp<int64_t>(next - Now(), 10, 200));
  }
  for (const EndedStep& step : ended_)
    context_.output.Print("Game %d: its job (%s) may still hold a node; the controller did not answer.\n", step.number,
                          step.jobName.c_str());
}

}  // namespace running
