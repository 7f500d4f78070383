#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace running {

struct RunningContext;
struct RunningGame;

// Boards started as Slurm job steps, as the Runner sees them: how a game's
// board is launched (the Launcher and SlurmArgs settings), the launches that
// failed before the board wrote anything (the game is tried again after a
// pause that doubles each time, until kFailureLimit in a row stop the
// Runner) and the steps still playing when the Runner ends.
class ClusterLaunch {
 public:
  // Launcher failures in a row after which the Runner switches itself off.
  static constexpr int kFailureLimit = 5;
  // The board's line for the game as it is to be launched.
  using BoardLine = std::function<std::string(const RunningGame&)>;

  // The context outlives the object.
  explicit ClusterLaunch(const RunningContext& context) : context_(context) {}

  // Chooses the game's launcher by the settings; for a Slurm step makes its
  // job name and srun words, which play `boardLine` of the game.
  void Prepare(RunningGame& game, const std::string& tourneyName, const BoardLine& boardLine) const;
  // Whether srun ended in failure before the board wrote anything.
  static bool Failed(const RunningGame& game);
  // Counts a failed launch of the game (which stays spooled) and says why:
  // when to try again, or nothing when the failures in a row have reached
  // the limit and the Runner is to stop (the count then starts afresh).
  std::optional<int64_t> AfterFailure(const RunningGame& game, int64_t now);
  // A board has written its debug file: the launches work again.
  void BoardAnswered() { failures_ = 0; }
  // Cancels the job steps still playing and removes the files of those whose
  // game is not over; waits a bounded time for srun to end.
  void CancelSteps(const std::vector<std::unique_ptr<RunningGame>>& games) const;

 private:
  const RunningContext& context_;
  int failures_ = 0;
};

}  // namespace running
