#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ChildProcess;
}  // namespace platform

namespace running {

struct RunningContext;
struct RunningGame;

// Boards started as Slurm job steps, as the Runner sees them: how a game's
// board is launched (the Launcher and SlurmArgs settings), the launches that
// failed before the board wrote anything (the game is tried again after a
// pause that doubles each time, until kFailureLimit in a row stop the
// Runner), the jobs of ended steps (seen gone, else cancelled) and the steps
// still playing when the Runner ends. Job names hold this run's tag, so that
// nothing of another run is ever cancelled.
class ClusterLaunch {
 public:
  // Passes with launcher failures in a row after which the Runner switches
  // itself off; with the doubling pause that is some four minutes, enough
  // for a controller to restart.
  static constexpr int kFailureLimit = 8;
  // The board's line for the game as it is to be launched.
  using BoardLine = std::function<std::string(const RunningGame&)>;

  // The context outlives the object.
  explicit ClusterLaunch(const RunningContext& context);
  ~ClusterLaunch();

  // Chooses the game's launcher by the settings; for a Slurm step makes its
  // job name and srun words, which play `boardLine` of the game.
  void Prepare(RunningGame& game, const std::string& tourneyName, const BoardLine& boardLine) const;
  // Whether games may be launched as the settings stand: with Launcher
  // slurm, SlurmArgs must leave the step's shape alone (else it says why).
  bool ArgsUsable() const;
  // When the game started now is to be ended for time. A step's time starts
  // when its board does: one waiting in the queue has no deadline yet.
  static int64_t Deadline(const RunningGame& game, int64_t now);
  // The board's debug file is there (called before debugFileSeen is set):
  // a step's game time and deadline start now.
  static void BoardStarted(RunningGame& game, int64_t now);
  // Whether the game is a step whose board has not started yet (its job
  // waits in the queue, or srun is still asking for it).
  static bool Queued(const RunningGame& game);
  // Whether srun ended in failure before the board wrote anything.
  static bool Failed(const RunningGame& game);
  // Counts a failed launch of the game (which stays spooled) and says why:
  // when to try again, or nothing when the failures in a row have reached
  // the limit and the Runner is to stop (the count then starts afresh).
  // Several failures in one pass of the Runner count once; with the Runner
  // not `running` (stopped already) no next try is given.
  std::optional<int64_t> AfterFailure(const RunningGame& game, int64_t now, uint64_t pass, bool running);
  // A board has written its debug file: the launches work again.
  void BoardAnswered() { failures_ = 0; }
  // The srun of a Slurm game has ended: its job is to be gone too. A job
  // left running (srun could not tell a controller that was away) would
  // hold its node for ever.
  void StepEnded(const RunningGame& game);
  // Looks whether the jobs of ended steps are gone and cancels those that
  // still hold nodes (saying so); returns when to look next (INT64_MAX:
  // nothing to look after).
  int64_t CheckJobs(int64_t now);
  // Cancels the job steps still playing and removes the files of those whose
  // game is not over; a step whose game is over is let end by itself. Waits a
  // bounded time for srun to end and for the jobs to be gone.
  void CancelSteps(const std::vector<std::unique_ptr<RunningGame>>& games);

 private:
  struct EndedStep {
    int32_t number = 0;
    std::string jobName;
    bool cancelled = false;
  };

  void ReadQueue(int64_t now);

  const RunningContext& context_;
  const std::string runTag_;
  int failures_ = 0;
  uint64_t failedPass_ = UINT64_MAX;
  bool limitReachedInPass_ = false;
  int64_t passRetryAt_ = 0;
  mutable bool keepEngineNoted_ = false;
  std::vector<EndedStep> ended_;
  std::unique_ptr<platform::ChildProcess> query_;
  std::string queryFile_;
  size_t asked_ = 0;
  int64_t queryAt_ = 0;
  std::vector<std::unique_ptr<platform::ChildProcess>> scancels_;
};

}  // namespace running
