#pragma once

#include <cstdint>
#include <string>

namespace platform {
class ChildProcess;
}  // namespace platform

namespace running {

struct RunningGame;

// How the Runner starts a game's board, takes over one an earlier run left
// and tells whether it has ended. The processes' is the one the program
// uses; a test hands in boards of its own, so that the Runner can be stepped
// without starting any.
class BoardStarter {
 public:
  virtual ~BoardStarter() = default;

  // Starts the game's board from `line` in its directory the way its
  // launcher says; `withInput`: the board reads its next game from its
  // input (a local board that plays on). False when none could be started.
  virtual bool Start(RunningGame& game, const std::string& line, bool withInput) = 0;
  // Takes over the board process `pid` (started at `stamp`); false when it
  // is not that process any more.
  virtual bool Adopt(platform::ChildProcess& board, int64_t pid, const std::string& stamp) = 0;
  // Whether the game's board is gone (or was never started).
  virtual bool HasEnded(RunningGame& game) = 0;

  // Boards as processes (platform::ChildProcess, GameLauncher).
  static BoardStarter& Processes();
};

}  // namespace running
